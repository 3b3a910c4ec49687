// The voice services' slow work (decoding, encoding) runs on the engine's
// worker for other tasks; its answer then runs on the main thread.
#pragma once

#include <functional>
#include <utility>

#include "engine/base/AsyncTaskPool.h"

namespace engine {

inline void runVoiceTask(std::function<void()> work, std::function<void()> answer) {
  AsyncTaskPool* pool = AsyncTaskPool::getInstance();
  if (pool == nullptr) {
    // Without a worker the work still gets done and answered, only later in
    // this same call.
    work();
    answer();
    return;
  }
  pool->enqueue(
      AsyncTaskPool::TaskType::TASK_OTHER, [answer = std::move(answer)](void*) { answer(); }, nullptr,
      std::move(work));
}

}  // namespace engine
