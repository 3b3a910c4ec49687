// The decoded form of one sound file. A file of at most 1,048,576 bytes of
// PCM is decoded whole into one OpenAL buffer; a larger one keeps only its
// first three chunks of 0.05 s and its players decode the rest themselves.
// The load runs on an audio worker; players waiting for it are started
// through play callbacks, preload requests answered on the main thread.
#pragma once

#include <AL/al.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class AudioCacheState : int32_t {
  Initial = 0,  // created, load task queued
  Loading = 1,
  Ready = 2,
  Failed = 3,
};

class AudioCache {
 public:
  static constexpr uint32_t kWholeDecodeLimit = 0x100000;
  static constexpr float kQueueBufferTime = 0.05f;
  static constexpr int kQueueBufferCount = 3;
  static constexpr ALuint kNoBuffer = 0xFFFFFFFFu;

  AudioCache();
  ~AudioCache();
  AudioCache(const AudioCache&) = delete;
  AudioCache& operator=(const AudioCache&) = delete;

  // The load, on an audio worker.
  void readDataTask(unsigned int selfId);

  // Runs the callback once the load has ended (at once when it has).
  void addPlayCallback(const std::function<void()>& callback);
  // Main thread: hands the callback the load's result, at once when known.
  void addLoadCallback(const std::function<void(bool)>& callback);

  // Written by the load before the state becomes Ready, read-only after it.
  ALenum _format = -1;
  int32_t _sampleRate = 0;
  float _duration = 0.0f;
  uint32_t _totalFrames = 0;
  uint32_t _framesRead = 0;
  ALuint _bufferId = kNoBuffer;
  char* _pcmData = nullptr;
  char* _queBuffers[kQueueBufferCount] = {};
  int32_t _queBufferSizes[kQueueBufferCount] = {};
  uint32_t _queBufferFrames = 0;

  std::atomic<AudioCacheState> _state{AudioCacheState::Initial};
  // Shared with the queued load task and the functions posted for the load
  // callbacks, which may outlive the cache.
  std::shared_ptr<std::atomic<bool>> _destroyed;
  std::string _fileFullPath;
  const uint32_t _id;
  std::atomic<bool> _loadFinished{false};
  std::atomic<bool> _skipLoadTask{false};

 private:
  void invokingPlayCallbacks();
  void invokingLoadCallbacks();
  // The end of every load: leaves the cache Ready or Failed and answers
  // everyone waiting. Called with _loadMutex held.
  void finishLoad();

  std::mutex _playCallbacksMutex;
  std::vector<std::function<void()>> _playCallbacks;
  std::vector<std::function<void(bool)>> _loadCallbacks;  // main thread only
  std::mutex _loadMutex;
};

}  // namespace engine
