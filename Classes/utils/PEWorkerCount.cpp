/*
 * Keeps one process-wide count under a mutex: taking a ticket raises it, the ticket's deleter
 * lowers it and wakes the waiters.
 */
#include "utils/PEWorkerCount.h"

#include <condition_variable>
#include <mutex>

namespace {

struct Count {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

// Never destroyed: a detached worker may leave after the statics went.
Count& count() {
  static Count* shared = new Count();
  return *shared;
}

}  // namespace

std::shared_ptr<void> PEWorkerCount::enter() {
  Count& c = count();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    ++c.running;
  }
  // The pointer is null, yet its deleter still runs when the last copy goes; a ticket therefore
  // tests as false even while it counts.
  return std::shared_ptr<void>(nullptr, [](void*) {
    Count& c = count();
    std::lock_guard<std::mutex> lock(c.mutex);
    --c.running;
    c.ended.notify_all();
  });
}

int PEWorkerCount::running() {
  Count& c = count();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.running;
}

bool PEWorkerCount::waitUntilNone(std::chrono::milliseconds limit) {
  Count& c = count();
  std::unique_lock<std::mutex> lock(c.mutex);
  // The count is tested before any waiting, so zero answers at once.
  return c.ended.wait_for(lock, limit, [&c] { return c.running == 0; });
}
