// The hint player: an overlay in the application's window that shows help
// pictures and movies one at a time, with a strip of numbered buttons and
// previous and next buttons. Main thread only; movies advance once per frame
// through the main queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MovieReader.h"
#include "platform/RgbaImage.h"

namespace platform {

class MediaController {
 public:
  struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
  };

  // A numbered button of the strip: tag t stands for entry t - 1.
  struct IndexButton {
    int tag = 0;
    std::string title;
    Rect frame;
    bool on = false;
  };

  // The button scale the layout is measured in.
  static constexpr float kButtonScale = 1.5f;
  // Movies start this long after they are shown.
  static constexpr double kStartDelaySeconds = 1.0;

  static MediaController& sharedInstance();

  // Seconds on a steady clock; tests drive playback with their own.
  void setClock(std::function<double()> seconds);

  // Opens the player and shows the first entry; ignored entirely while open.
  void playMovies(const std::vector<std::string>& entries, std::function<void(const std::string&)> onStart,
                  std::function<void(const std::string&)> onComplete, std::function<void()> onClose);
  // Closes the player; the close handler runs once.
  void closeMovie();

  // The overlay's controls.
  void pushIndexButton(int tag);
  void pushNextButton();
  void pushPrevButton();
  void windowWillClose();
  // The overlay is resized to the content size; what is inside follows.
  void windowWillResize(float width, float height);

  // What the overlay shows.
  bool isOpen() const { return _open; }
  const std::vector<std::string>& moviePaths() const { return _moviePaths; }
  const std::vector<IndexButton>& indexButtons() const { return _indexButtons; }
  int currentTag() const { return _indexTag; }
  bool showsPicture() const { return _showsPicture; }
  bool showsMovie() const { return _movie != nullptr; }
  const RgbaImage& picture() const { return _picture; }
  Rect windowFrame() const { return _window; }
  Rect stripFrame() const { return _strip; }
  Rect displayFrame() const { return _display; }
  Rect nextButtonFrame() const { return _next; }
  Rect prevButtonFrame() const { return _prev; }

 private:
  MediaController();

  void setMoviePaths(const std::vector<std::string>& entries);
  void ensureMoviePlayer();
  void layoutMoviePlayer();
  void playMovieAtIndex(size_t index);
  void stopMovie();
  void completeMovie();
  void selectButton(int tag);
  void endRequest();
  void scheduleTick();
  void tick(uint64_t generation);

  std::function<double()> _clock;
  std::function<void(const std::string&)> _onStart;
  std::function<void(const std::string&)> _onComplete;
  std::function<void()> _onClose;

  bool _open = false;
  std::vector<std::string> _moviePaths;
  std::vector<std::string> _movieUrls;
  std::vector<IndexButton> _indexButtons;
  int _indexTag = 0;

  bool _showsPicture = false;
  RgbaImage _picture;
  std::unique_ptr<MovieReader> _movie;
  double _movieStartsAt = 0;
  bool _movieEnded = false;
  RgbaImage _nextFrame;
  double _nextFrameAt = 0;
  bool _hasNextFrame = false;
  uint64_t _tickGeneration = 0;

  Rect _window;
  Rect _strip;
  Rect _display;
  Rect _next;
  Rect _prev;
};

}  // namespace platform
