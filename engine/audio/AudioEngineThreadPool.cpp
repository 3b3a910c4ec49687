/*
 * Callers push a task under the mutex and wake one worker; each worker loops, sleeping until there
 * is a task or the pool is stopping.
 */
#include "engine/audio/AudioEngineThreadPool.h"

namespace engine {

AudioEngine::AudioEngineThreadPool::AudioEngineThreadPool(int threads) {
  for (int index = 0; index < threads; ++index) {
    _threads.emplace_back(&AudioEngineThreadPool::threadFunc, this);
  }
}

AudioEngine::AudioEngineThreadPool::~AudioEngineThreadPool() {
  {
    std::lock_guard<std::mutex> lock(_tasksMutex);
    _stopping = true;
  }
  _tasksCondition.notify_all();
  for (std::thread& thread : _threads) thread.join();
}

void AudioEngine::AudioEngineThreadPool::addTask(const std::function<void()>& task) {
  {
    std::lock_guard<std::mutex> lock(_tasksMutex);
    _tasks.push(task);
  }
  _tasksCondition.notify_one();
}

void AudioEngine::AudioEngineThreadPool::threadFunc() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(_tasksMutex);
      _tasksCondition.wait(lock, [this] { return _stopping || !_tasks.empty(); });
      // Stopping wins over waiting tasks, which are destroyed with the queue after the joins.
      if (_stopping) return;
      task = std::move(_tasks.front());
      _tasks.pop();
    }
    // Run outside the lock, so the other workers can take tasks meanwhile.
    task();
  }
}

}  // namespace engine
