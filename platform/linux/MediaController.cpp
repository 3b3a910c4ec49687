/*
 * Keeps the state of a movie player: its entries, index buttons, layout and current picture. A
 * request filters the entries, lays out the window and pushes the first button; each push stops
 * the running movie and starts another. A movie advances by ticks that post themselves to the main
 * queue and show the pictures due by the clock. A generation number tells a current tick from a
 * stale one, and closing the player drops its callbacks before the last of them is called.
 */
#include "platform/MediaController.h"

#include <sys/stat.h>

#include <chrono>

#include "platform/Capture.h"
#include "platform/MainQueue.h"
#include "platform/Platform.h"

namespace platform {
namespace {

constexpr float kContentWidth = 600;
constexpr float kContentHeight = 480;
constexpr float s = MediaController::kButtonScale;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Only "jpg" and "png" entries are pictures; everything else is a movie.
bool isPicture(const std::string& entry) {
  const size_t slash = entry.find_last_of('/');
  const size_t dot = entry.find_last_of('.');
  // A dot in a folder's name is no extension: "a.png/clip" is not a picture.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = entry.substr(dot + 1);
  return extension == "jpg" || extension == "png";
}

// A resource name stays inside the resource folder: programs can name entries.
bool isSafeResourceName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Only a whole part equal to ".." is refused: "a/../b" fails, "a..b" passes.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

MediaController& MediaController::sharedInstance() {
  // Never deleted, so the pointer held by ticks still queued stays valid.
  static MediaController* controller = new MediaController();
  return *controller;
}

MediaController::MediaController() : _clock(steadySeconds) {}

void MediaController::setClock(std::function<double()> seconds) { _clock = std::move(seconds); }

void MediaController::playMovies(const std::vector<std::string>& entries,
                                 std::function<void(const std::string&)> onStart,
                                 std::function<void(const std::string&)> onComplete,
                                 std::function<void()> onClose) {
  // While a player is open a new request is dropped whole, and its callbacks are never called.
  if (_open) return;
  _onStart = std::move(onStart);
  _onComplete = std::move(onComplete);
  _onClose = std::move(onClose);
  setMoviePaths(entries);
  layoutMoviePlayer();
  if (!_indexButtons.empty()) pushIndexButton(_indexButtons.front().tag);
}

// Both lists grow together, so one index serves both: the entry as it was given, for the
// callbacks, and the resolved address, for the reader. Skipped entries leave no gap.
void MediaController::setMoviePaths(const std::vector<std::string>& entries) {
  _moviePaths.clear();
  _movieUrls.clear();
  for (const std::string& entry : entries) {
    std::string url;
    if (startsWith(entry, "http")) {
      // A name such as "httpfoo.mp4" is skipped here and not looked up as a resource.
      if (!startsWith(entry, "http://") && !startsWith(entry, "https://")) continue;
      url = entry;
    } else {
      std::string path = entry;
      if (entry.empty() || entry.front() != '/') {
        if (!isSafeResourceName(entry)) continue;
        path = resourceDirectory() + entry;
      }
      if (!exists(path)) continue;
      url = path;
    }
    _moviePaths.push_back(entry);
    _movieUrls.push_back(url);
  }
}

void MediaController::ensureMoviePlayer() {
  if (_open) return;
  _open = true;
  _window = Rect{0, 0, kContentWidth, kContentHeight};
}

void MediaController::layoutMoviePlayer() {
  ensureMoviePlayer();
  const float width = _window.width;
  const float height = _window.height;
  _strip = Rect{5 * s, 2.5f * s, width - 10 * s, 25 * s};
  _indexButtons.clear();
  for (size_t i = 0; i < _moviePaths.size(); ++i) {
    IndexButton button;
    // Tags count from 1, which leaves 0 in _indexTag to mean that no button is selected.
    button.tag = static_cast<int>(i) + 1;
    button.title = std::to_string(i + 1);
    button.frame = Rect{static_cast<float>(i) * 30 * s, 0, 20 * s, 20 * s};
    _indexButtons.push_back(button);
  }
  _indexTag = 0;
  // The button starts 27.5 s from the right edge and is 22 s wide, which leaves a margin of 5.5 s;
  // the previous button stands 30 s further left.
  _next = Rect{width - 30 * s + 2.5f * s, height - 30 * s + 2.5f * s, 22 * s, 22 * s};
  _prev = Rect{_next.x - 30 * s, _next.y, 22 * s, 22 * s};
  // Of the 80 s taken from the height, 35 s lie above the picture and 45 s below it, where the
  // buttons are.
  _display = Rect{5 * s, 35 * s, width - 10 * s, height - 80 * s};
}

// Stops the current movie even when the index is out of range. The start callback comes before the
// file is opened, so it is also heard for a movie that then fails to open.
void MediaController::playMovieAtIndex(size_t index) {
  stopMovie();
  if (index >= _moviePaths.size()) return;
  if (_onStart) _onStart(_moviePaths[index]);
  const std::string& url = _movieUrls[index];
  if (isPicture(url)) {
    // Pictures are read with the movie decoder, which knows PNG and JPEG.
    MovieReader reader;
    double seconds = 0;
    _showsPicture = true;
    // A picture that cannot be read leaves an empty image. Pictures start no ticks and so never
    // report completion.
    if (!reader.open(url) || !reader.readFrame(_picture, seconds)) _picture = RgbaImage();
    return;
  }
  _movie = std::make_unique<MovieReader>();
  // A failed open counts as ended at once, so the first tick returns without completing the movie.
  _movieEnded = !_movie->open(url);
  _movieStartsAt = _clock() + kStartDelaySeconds;
  _hasNextFrame = false;
  scheduleTick();
}

void MediaController::stopMovie() {
  _movie.reset();
  _movieEnded = false;
  _hasNextFrame = false;
  _showsPicture = false;
  _picture = RgbaImage();
  // Makes ticks already in the queue stale; they return without posting again.
  ++_tickGeneration;
}

void MediaController::completeMovie() {
  if (_onComplete && _indexTag >= 1 && _indexTag <= static_cast<int>(_moviePaths.size())) {
    _onComplete(_moviePaths[static_cast<size_t>(_indexTag) - 1]);
  }
}

void MediaController::scheduleTick() {
  // The new number ends any older chain of ticks, so that only one drives the movie.
  const uint64_t generation = ++_tickGeneration;
  MainQueue::sharedInstance().post([this, generation] { tick(generation); });
}

// Shows every picture whose time has come; the end of the stream completes the
// movie once. A movie that cannot be played never completes.
void MediaController::tick(uint64_t generation) {
  if (generation != _tickGeneration || _movie == nullptr || _movieEnded) return;
  // Negative during the start delay, when a tick only posts its successor.
  const double position = _clock() - _movieStartsAt;
  if (position >= 0) {
    for (;;) {
      if (!_hasNextFrame) {
        _hasNextFrame = _movie->readFrame(_nextFrame, _nextFrameAt);
        if (!_hasNextFrame) {
          // Set before the callback, and followed by a return, because the callback may start
          // another movie and replace _movie.
          _movieEnded = true;
          completeMovie();
          return;
        }
      }
      // Late ticks catch up: at position 0.10 with pictures at 0, 0.04, 0.08 and 0.12, the one at
      // 0.08 stays on show and the one at 0.12 is kept for a later tick.
      if (_nextFrameAt > position) break;
      _picture = std::move(_nextFrame);
      _hasNextFrame = false;
    }
  }
  // Posted while the queue is draining, this runs in the next drain, so a movie ticks once per
  // drain.
  MainQueue::sharedInstance().post([this, generation] { tick(generation); });
}

void MediaController::selectButton(int tag) {
  for (IndexButton& button : _indexButtons) button.on = button.tag == tag;
  _indexTag = tag;
}

void MediaController::pushIndexButton(int tag) {
  if (!_open || tag < 1 || tag > static_cast<int>(_indexButtons.size())) return;
  playMovieAtIndex(static_cast<size_t>(tag) - 1);
  selectButton(tag);
}

void MediaController::pushNextButton() {
  const int tag = _indexTag;
  if (tag >= static_cast<int>(_indexButtons.size())) return;
  // The tag is one above its own index and so equals the next one: from tag 2 this plays index 2
  // and selects tag 3.
  playMovieAtIndex(static_cast<size_t>(tag));
  selectButton(tag + 1);
}

void MediaController::pushPrevButton() {
  const int tag = _indexTag;
  if (tag <= 1) return;
  // From tag 3 this plays index 1 and selects tag 2.
  playMovieAtIndex(static_cast<size_t>(tag) - 2);
  selectButton(tag - 1);
}

void MediaController::endRequest() {
  stopMovie();
  _open = false;
  _indexTag = 0;
  _indexButtons.clear();
  // Taken out and cleared before the call, with the player already closed, so that onClose may
  // open a new one without its callbacks being wiped here.
  auto onClose = std::move(_onClose);
  _onClose = nullptr;
  _onStart = nullptr;
  _onComplete = nullptr;
  if (onClose) onClose();
}

void MediaController::closeMovie() {
  if (!_open) {
    _onClose = nullptr;
    _onStart = nullptr;
    _onComplete = nullptr;
    return;
  }
  endRequest();
}

void MediaController::windowWillClose() {
  // Does nothing after closeMovie, so onClose is called once per request.
  if (_open) endRequest();
}

void MediaController::windowWillResize(float width, float height) {
  if (!_open) return;
  const float dx = width - _window.width;
  const float dy = height - _window.height;
  _window.width = width;
  _window.height = height;
  // The two buttons keep their distance to the right and bottom edges, while the picture and the
  // strip grow by the difference.
  for (Rect* button : {&_next, &_prev}) {
    button->x += dx;
    button->y += dy;
  }
  _display.width += dx;
  _display.height += dy;
  _strip.width += dx;
}

// ---- Bridge. ----

void playMovies(const std::vector<std::string>& entries, PEMovieDelegate* delegate) {
  // The player may outlive whoever opened it; then its news reach nobody.
  const DelegateHandle<PEMovieDelegate> listener(delegate);
  MediaController::sharedInstance().playMovies(
      entries,
      [listener](const std::string& path) {
        if (PEMovieDelegate* live = listener.get()) live->onMovieStarted(path);
      },
      [listener](const std::string& path) {
        if (PEMovieDelegate* live = listener.get()) live->onMovieCompleted(path);
      },
      [listener] {
        if (PEMovieDelegate* live = listener.get()) live->onMovieClosed();
      });
}

void closeMovies() { MediaController::sharedInstance().closeMovie(); }

}  // namespace platform
