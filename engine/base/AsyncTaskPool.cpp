#include "engine/base/AsyncTaskPool.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {
AsyncTaskPool* sharedPool = nullptr;
}  // namespace

AsyncTaskPool* AsyncTaskPool::getInstance() {
  if (!sharedPool) sharedPool = new (std::nothrow) AsyncTaskPool();
  return sharedPool;
}

void AsyncTaskPool::destroyInstance() {
  delete sharedPool;
  sharedPool = nullptr;
}

// Members are destroyed in reverse order of declaration, so the array already shuts
// down TASK_OTHER, then TASK_NETWORK, then TASK_IO.
AsyncTaskPool::~AsyncTaskPool() = default;

void AsyncTaskPool::enqueue(TaskType type, TaskCallBack callback, void* callbackParam,
                            std::function<void()> task) {
  _threadTasks[static_cast<int>(type)].enqueue(std::move(callback), callbackParam, std::move(task));
}

// The thread starts in the body, once the queues, the mutex and the condition exist.
AsyncTaskPool::ThreadTasks::ThreadTasks() {
  _thread = std::thread([this] { run(); });
}

AsyncTaskPool::ThreadTasks::~ThreadTasks() {
  {
    // The queued work is taken out under the lock and destroyed outside it, before
    // the join: its destructors may do anything, including waiting on other threads.
    std::queue<std::function<void()>> droppedTasks;
    std::queue<AsyncTaskCallBack> droppedCallBacks;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _stop = true;
    std::swap(droppedTasks, _tasks);
    std::swap(droppedCallBacks, _taskCallBacks);
  }
  _condition.notify_all();
  _thread.join();
}

void AsyncTaskPool::ThreadTasks::enqueue(TaskCallBack callback, void* callbackParam,
                                         std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(_queueMutex);
    // Work for a stopping worker is dropped; the arguments go when this returns.
    if (_stop) return;
    _tasks.push(std::move(task));
    _taskCallBacks.push(AsyncTaskCallBack{std::move(callback), callbackParam});
  }
  _condition.notify_one();
}

void AsyncTaskPool::ThreadTasks::run() {
  for (;;) {
    std::function<void()> task;
    AsyncTaskCallBack callback;
    {
      std::unique_lock<std::mutex> lock(_queueMutex);
      _condition.wait(lock, [this] { return _stop || !_tasks.empty(); });
      if (_tasks.empty()) return;
      task = std::move(_tasks.front());
      _tasks.pop();
      callback = std::move(_taskCallBacks.front());
      _taskCallBacks.pop();
    }
    if (task) task();
    if (callback.callback) {
      Director::getInstance()->getScheduler()->performFunctionInEngineThread(
          [callback = std::move(callback.callback), param = callback.callbackParam] { callback(param); });
    }
  }
}

}  // namespace engine
