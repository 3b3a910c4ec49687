// The application object and its run loop.
//
// A stand-in until the platform layer's window loop arrives: the loop below
// drives the director headless, with the window's close request as its end.
#pragma once

#include <cstdint>

namespace engine {

class Application {
 public:
  Application();
  virtual ~Application();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application of the process; set by the constructor.
  static Application* getInstance();

  // Called by run() before the loop starts; false ends run() at once.
  virtual bool applicationDidFinishLaunching() { return true; }

  // Runs frames until the window asks to close, then ends the director.
  int run();

  // The loop keeps the interval in whole milliseconds, truncated.
  void setAnimationInterval(float seconds);
  int64_t getAnimationIntervalMilliseconds() const { return _animationIntervalMs; }

 private:
  int64_t _animationIntervalMs = 0;
};

}  // namespace engine
