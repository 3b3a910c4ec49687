// Where the background twins run and how their results reach the main thread.
//
// The twins share one worker thread, so they run, and call back, in the order
// they were made. Results go to the main thread through the scheduler.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

class SerialWorker {
 public:
  void enqueue(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_started) {
      // Detached: the worker may still be waiting when the process ends.
      std::thread([this] { run(); }).detach();
      _started = true;
    }
    _tasks.push_back(std::move(task));
    _wake.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [this] { return !_tasks.empty(); });
        task = std::move(_tasks.front());
        _tasks.pop_front();
      }
      task();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _tasks;
  bool _started = false;
};

// Never destroyed, as its thread may outlive the other statics.
SerialWorker& ioWorker() {
  static auto* worker = new SerialWorker();
  return *worker;
}

}  // namespace

void FileUtils::runOnIoWorker(std::function<void()> task) {
  // Made here, on the calling thread, so the result has somewhere to go.
  Director::getInstance();
  ioWorker().enqueue(std::move(task));
}

// A director ended meanwhile takes the result with it.
void FileUtils::runOnMainThread(std::function<void()> function) {
  if (Director* director = Director::existingInstance()) {
    director->getScheduler()->performFunctionInEngineThread(std::move(function));
  }
}

}  // namespace engine
