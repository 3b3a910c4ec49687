#include "engine/base/PostedWork.h"

namespace engine {
namespace {
constexpr size_t kPostedCapacity = 30;
}  // namespace

PostedWork::PostedWork() { _waiting.reserve(kPostedCapacity); }

bool PostedWork::post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_closed) {
      _waiting.push_back(std::move(work));
      return true;
    }
  }
  // Destroyed outside the lock: what the work captured may post in its
  // destructor.
  work = nullptr;
  return false;
}

std::vector<std::function<void()>> PostedWork::takeAll() {
  std::vector<std::function<void()>> taken;
  std::lock_guard<std::mutex> lock(_mutex);
  taken.swap(_waiting);
  return taken;
}

void PostedWork::runAll() {
  std::vector<std::function<void()>> running = takeAll();
  if (running.empty()) return;
  // No lock is held while they run, so a posted function may post again.
  for (auto& function : running) function();
  running.clear();

  // Hands the storage back so the next frame's posts need no new allocation.
  std::lock_guard<std::mutex> lock(_mutex);
  if (_waiting.empty()) _waiting.swap(running);
}

void PostedWork::clear() {
  std::vector<std::function<void()>> dropped = takeAll();
}

void PostedWork::close() {
  std::vector<std::function<void()>> running;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _closed = true;
    running.swap(_waiting);
  }
  for (auto& function : running) function();
}

}  // namespace engine
