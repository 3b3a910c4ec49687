// The application object and its run loop.
//
// Exactly one exists per process: the application derives from it, and the
// process entry calls run() and exits with its result. run() lets the
// application make its window and first scene, then draws frames and polls
// window events until the window closes, sleeping away the rest of each frame
// interval. The interval is kept in whole milliseconds, so 1/60 s paces frames
// 16 ms apart. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/ApplicationProtocol.h"

namespace engine {

class Application : public ApplicationProtocol {
 public:
  // Wall-clock milliseconds; the run loop reads it around every frame.
  using Clock = std::function<int64_t()>;
  // Sleeps for the given microseconds.
  using Sleeper = std::function<void(int64_t microseconds)>;

  Application();
  ~Application() override;

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application of the process: null before construction and after destruction.
  static Application* getInstance();

  // 0 after the window closed, 1 when the launch failed.
  int run();

  // Stored in whole milliseconds, truncated: 1/60 s is 16, 1/30 s is 33.
  void setAnimationInterval(float interval) override;
  int64_t getAnimationIntervalMilliseconds() const { return _animationInterval; }

  // The first preferred language of the user, from LANGUAGE, LC_ALL,
  // LC_MESSAGES or LANG (the first one set); "C" and "POSIX" are English.
  LanguageType getCurrentLanguage() override;
  const char* getCurrentLanguageCode() override;
  Platform getTargetPlatform() override { return Platform::MAC; }
  std::string getVersion() override;
  // Hands http, https and mailto URLs to the desktop; anything else is refused.
  bool openURL(const std::string& url) override;

  // Backslashes become slashes; nothing in the program reads it.
  void setStartupPath(const std::string& path);
  const std::string& getStartupPath() const { return _startupPath; }

  // The run loop's time source and sleep; tests replace both.
  void setRunLoopClock(Clock clock) { _clock = std::move(clock); }
  void setRunLoopSleeper(Sleeper sleeper) { _sleeper = std::move(sleeper); }

 private:
  int64_t _animationInterval = 16;
  std::string _startupPath;
  Clock _clock;
  Sleeper _sleeper;
};

// Shows the message to the user and returns at once; either text may be null.
void showMessageBox(const char* message, const char* title);
// The text and a newline on standard output.
void printLine(const char* text);

}  // namespace engine
