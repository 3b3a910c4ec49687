// A counting semaphore, as a dispatch semaphore: the CPU waits on it before a
// frame and the GPU's completion of a frame signals it.
#pragma once

#include <condition_variable>
#include <mutex>

namespace engine::backend {

class FrameSemaphore {
 public:
  explicit FrameSemaphore(int count) : _count(count) {}

  // Blocks, without time-out, until the count is above zero, then takes one.
  void wait();
  // Gives one back; callable from any thread.
  void signal();

  int getCount() const;
  // How many threads are blocked in wait now, so a caller can tell a wait
  // from a thread that has not reached it yet.
  int getWaitingCount() const;

 private:
  mutable std::mutex _mutex;
  std::condition_variable _available;
  int _count;
  int _waiting = 0;
};

}  // namespace engine::backend
