// The decoding workers of the audio engine: a first-in first-out queue served
// by a fixed number of threads. Tasks still queued when the pool is destroyed
// are destroyed without running.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class AudioEngine::AudioEngineThreadPool {
 public:
  explicit AudioEngineThreadPool(int threads = 4);
  ~AudioEngineThreadPool();
  AudioEngineThreadPool(const AudioEngineThreadPool&) = delete;
  AudioEngineThreadPool& operator=(const AudioEngineThreadPool&) = delete;

  void addTask(const std::function<void()>& task);

 private:
  void threadFunc();

  std::vector<std::thread> _threads;
  std::queue<std::function<void()>> _tasks;
  std::mutex _tasksMutex;
  std::condition_variable _tasksCondition;
  bool _stopping = false;
};

}  // namespace engine
