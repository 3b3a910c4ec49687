/*
 * Takes work from callers under a lock and runs it in posting order on the thread that calls
 * drain.
 */
#include "platform/MainQueue.h"

namespace platform {

MainQueue& MainQueue::sharedInstance() {
  static MainQueue* queue = new MainQueue();
  return *queue;
}

void MainQueue::post(std::function<void()> work) {
  std::lock_guard<std::mutex> hold(_lock);
  _work.push_back(std::move(work));
}

void MainQueue::drain() {
  std::deque<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> hold(_lock);
    // Work runs unlocked and may post again; that waits for the next drain.
    due.swap(_work);
  }
  for (auto& work : due) work();
}

}  // namespace platform
