// Work handed to the main thread, which runs it once per frame.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace platform {

// Functions posted from any thread run on the engine thread at the next frame,
// oldest first (processNativeMessages drains it). Work posted while the queue
// runs waits for the following frame, so a task may post itself again to run
// every frame.
class MainQueue {
 public:
  static MainQueue& sharedInstance();

  void post(std::function<void()> work);
  // Runs the work that was queued when the call began.
  void drain();

 private:
  std::mutex _lock;
  std::deque<std::function<void()>> _work;
};

}  // namespace platform
