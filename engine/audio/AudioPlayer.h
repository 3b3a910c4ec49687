// Plays one audio id on one OpenAL source. A file decoded whole plays from
// its single buffer; a streamed file plays from three buffers of 0.05 s that
// a thread of the player keeps refilling from a decoder of its own.
#pragma once

#include <AL/al.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class AudioCache;

class AudioPlayer {
 public:
  using FinishCallback = std::function<void(int, const std::string&)>;

  AudioPlayer();
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  void setCache(AudioCache* cache) { _cache = cache; }
  // Starts the source; false leaves the player marked for removal.
  bool play2d();
  // Stops the player for good; waits for a start in progress and for the
  // stream thread.
  void destroy();

  bool setLoop(bool loop);
  bool setTime(float time);
  float getTime();

  AudioCache* _cache = nullptr;
  // Set on the main thread, read by the start on an audio worker.
  std::atomic<float> _volume{1.0f};
  std::atomic<bool> _loop{false};
  FinishCallback _finishCallback;  // main thread only
  std::atomic<bool> _destroyed{false};
  std::atomic<bool> _removeRequested{false};
  std::atomic<bool> _ready{false};
  ALuint _source = 0;
  std::atomic<bool> _streaming{false};

 private:
  void bufferRotationThread(uint32_t firstFrame);

  // The clock of a streamed sound and a pending seek, shared with the stream
  // thread under _sleepMutex.
  float _currentTime = 0.0f;
  bool _seekPending = false;

  ALuint _streamBuffers[3] = {};
  std::unique_ptr<std::thread> _streamThread;
  std::condition_variable _sleepCondition;
  std::mutex _sleepMutex;
  std::atomic<bool> _streamThreadDone{false};
  std::mutex _playMutex;
};

}  // namespace engine
