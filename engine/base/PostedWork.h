// Work other threads hand to the main thread, run there by the scheduler at the
// end of each frame. Held through a shared pointer, so a thread that outlives
// the scheduler (a network transfer finishing late) still posts somewhere safe.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class PostedWork {
 public:
  PostedWork();

  // Callable from any thread. False once the queue is closed: no frame will
  // run the work any more, so it is dropped and what it would have let go is
  // the poster's to let go.
  bool post(std::function<void()> work);
  // Main thread: runs what was posted until now, oldest first. Work posted
  // while it runs waits for the next call.
  void runAll();
  // Drops what waits, without running it.
  void clear();
  // Main thread, when frames end for good: runs what was accepted and refuses
  // everything after, so each posted function either runs or is refused.
  void close();

 private:
  std::vector<std::function<void()>> takeAll();

  std::mutex _mutex;
  std::vector<std::function<void()>> _waiting;
  bool _closed = false;
};

}  // namespace engine
