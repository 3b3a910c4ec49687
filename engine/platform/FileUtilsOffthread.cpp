// Where the background twins run and how their results reach the main thread.
//
// The twins share the background task pool's IO worker, so they run, and call
// back, in the order they were made. Results go to the main thread through the
// scheduler.
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace engine {

void FileUtils::runOnIoWorker(std::function<void()> task) {
  // Made here, on the calling (main) thread, so the result has somewhere to go:
  // the worker only hands results to a director that already exists.
  Director::getInstance();
  // The task hands its own result over; the pool's completion has nothing to add.
  AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, nullptr, nullptr, std::move(task));
}

// A director ended meanwhile takes the result with it.
void FileUtils::runOnMainThread(std::function<void()> function) {
  if (Director* director = Director::existingInstance()) {
    director->getScheduler()->performFunctionInEngineThread(std::move(function));
  }
}

}  // namespace engine
