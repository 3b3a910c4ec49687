/*
 * Counts free slots under one mutex: wait blocks while the count is zero and then takes one,
 * signal returns one and wakes a single waiter after unlocking.
 */
#include "engine/renderer/metal/FrameSemaphore.h"

namespace engine::backend {

void FrameSemaphore::wait() {
  std::unique_lock lock(_mutex);
  ++_waiting;
  _available.wait(lock, [this] { return _count > 0; });
  --_waiting;
  --_count;
}

void FrameSemaphore::signal() {
  {
    std::lock_guard lock(_mutex);
    ++_count;
  }
  _available.notify_one();
}

int FrameSemaphore::getCount() const {
  std::lock_guard lock(_mutex);
  return _count;
}

int FrameSemaphore::getWaitingCount() const {
  std::lock_guard lock(_mutex);
  return _waiting;
}

}  // namespace engine::backend
