/*
 * Starts one sound on its source in one of two ways: a cache whose _queBufferFrames is 0 is
 * attached as a single buffer, while others are streamed through three buffers that a thread
 * refills from its own decoder. play2d may run on a worker while the main thread calls destroy,
 * which uses _playMutex to wait for the start to end. _sleepMutex guards the playback time, the
 * pending seek and the thread's sleep. A failed start only sets _removeRequested and leaves the
 * removal to the owner.
 */
#include "engine/audio/AudioPlayer.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioLog.h"
#include "platform/OpenAl.h"

namespace engine {

using platform::openAl;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
// Without buffer notifications from OpenAL the stream thread looks for played
// buffers this often; the three queued buffers hold 0.15 s.
constexpr auto kRefillInterval = std::chrono::milliseconds(25);

}  // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
  destroy();
  // destroy() has joined the thread and detached the queue, without which OpenAL refuses to delete
  // the buffers. _streaming is set only after they were generated.
  if (_streaming) openAl().alDeleteBuffers(3, _streamBuffers);
}

bool AudioPlayer::play2d() {
  std::lock_guard<std::mutex> playLock(_playMutex);
  auto fail = [this] {
    _removeRequested = true;
    return false;
  };
  if (_cache == nullptr || _cache->_state != AudioCacheState::Ready) {
    audioLog("E/AudioPlayer (171): alBuffer isn't ready for play!");
    return fail();
  }

  // The source may have served another sound before, so all the settings used here are set anew.
  openAl().alSourcei(_source, AL_BUFFER, 0);
  openAl().alSourcef(_source, AL_PITCH, 1.0f);
  openAl().alSourcef(_source, AL_GAIN, _volume);
  openAl().alSourcei(_source, AL_LOOPING, AL_FALSE);

  const uint32_t chunkFrames = _cache->_queBufferFrames;
  if (chunkFrames == 0) {
    // Only a single buffer loops through OpenAL. Buffers of a looping source are never reported as
    // processed, so a stream would get no refills.
    if (_loop) openAl().alSourcei(_source, AL_LOOPING, AL_TRUE);
  } else {
    openAl().alGenBuffers(3, _streamBuffers);
    const ALenum error = openAl().alGetError();
    if (error != AL_NO_ERROR) {
      audioLog("E/AudioPlayer (202): %s:openAl().alGenBuffers error code:%x\n",
               "bool engine::AudioPlayer::play2d()", error);
      return fail();
    }
    for (int index = 0; index < 3; ++index) {
      openAl().alBufferData(_streamBuffers[index], _cache->_format, _cache->_queBuffers[index],
                            _cache->_queBufferSizes[index], _cache->_sampleRate);
    }
    _streaming = true;
  }

  {
    std::lock_guard<std::mutex> sleepLock(_sleepMutex);
    // Check and thread start share one lock. An earlier destroy() is noticed here; a later one
    // waits for _playMutex and then finds the thread to join.
    if (_destroyed) return fail();
    if (_streaming) {
      openAl().alSourceQueueBuffers(_source, 3, _streamBuffers);
      // The three queued chunks hold frames 0 to 3 * chunkFrames - 1; the
      // thread goes on with the next one.
      _streamThread =
          std::make_unique<std::thread>(&AudioPlayer::bufferRotationThread, this, 3 * chunkFrames);
    } else {
      openAl().alSourcei(_source, AL_BUFFER, static_cast<ALint>(_cache->_bufferId));
    }
    openAl().alSourcePlay(_source);
  }

  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog("E/AudioPlayer (232): %s:openAl().alSourcePlay error code:%x\n",
             "bool engine::AudioPlayer::play2d()", error);
    return fail();
  }
  _ready = true;
  return true;
}

void AudioPlayer::bufferRotationThread(uint32_t firstFrame) {
  const uint32_t chunkFrames = _cache->_queBufferFrames;
  const float duration = _cache->_duration;
  AudioDecoder decoder;
  if (decoder.open(_cache->_fileFullPath.c_str())) {
    const uint32_t bytesPerFrame = decoder.getBytesPerFrame();
    const uint32_t sampleRate = decoder.getSampleRate();
    std::vector<char> scratch(static_cast<size_t>(chunkFrames) * bytesPerFrame, 0);
    if (firstFrame != 0) decoder.seek(firstFrame);

    while (!_destroyed) {
      bool reachedEnd = false;
      ALint state = 0;
      openAl().alGetSourcei(_source, AL_SOURCE_STATE, &state);
      // While the source is paused nothing is decoded, but the loop keeps waking up to notice
      // destroy().
      if (state == AL_PLAYING) {
        ALint processed = 0;
        openAl().alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
          bool seekNow = false;
          float seekTime = 0.0f;
          {
            std::lock_guard<std::mutex> lock(_sleepMutex);
            // A seek takes effect at the next played buffer, after which the chunks still queued
            // are heard first. The clock already holds the target, so it is not advanced this
            // time.
            if (_seekPending) {
              _seekPending = false;
              seekNow = true;
              seekTime = _currentTime;
            } else {
              _currentTime += AudioCache::kQueueBufferTime;
              // With a duration of 1.02 s, the step from 1.00 to 1.05 passes the end: the clock
              // goes to 0 when looping and stays at 1.02 otherwise.
              if (_currentTime > duration) _currentTime = _loop ? 0.0f : duration;
            }
          }
          // 2.5 s at 44100 Hz becomes frame 110250.
          if (seekNow) decoder.seek(static_cast<uint32_t>(seekTime * static_cast<float>(sampleRate)));

          uint32_t frames = decoder.readFixedFrames(chunkFrames, scratch.data());
          if (frames == 0) {
            // The played buffer is not queued again. The remaining ones play out, the source stops
            // by itself, and the owner's update sees the sound as finished.
            if (!_loop) {
              reachedEnd = true;
              break;
            }
            decoder.seek(0);
            frames = decoder.readFixedFrames(chunkFrames, scratch.data());
            // No frames even right after the rewind means there is nothing to loop, so the stream
            // ends.
            if (frames == 0) {
              reachedEnd = true;
              break;
            }
          }
          ALuint buffer = 0;
          // A buffer's data cannot be replaced while it is queued, so it is taken off, filled and
          // put back at the end.
          openAl().alSourceUnqueueBuffers(_source, 1, &buffer);
          openAl().alBufferData(buffer, _cache->_format, scratch.data(),
                                static_cast<ALsizei>(frames * bytesPerFrame),
                                static_cast<ALsizei>(sampleRate));
          openAl().alSourceQueueBuffers(_source, 1, &buffer);
        }
      }

      std::unique_lock<std::mutex> lock(_sleepMutex);
      if (_destroyed || reachedEnd) break;
      _sleepCondition.wait_for(lock, kRefillInterval);
    }
  }
  decoder.close();
  _streamThreadDone = true;
}

void AudioPlayer::destroy() {
  // Only the first call does the work; the destructor calls this again for a sound that was
  // already stopped.
  if (_destroyed.exchange(true)) return;

  // A cache whose load has not begun has started nothing on this player yet.
  const bool loadBegun = _cache == nullptr || _cache->_state != AudioCacheState::Initial;
  if (loadBegun) {
    while (_cache != nullptr && !_cache->_loadFinished) std::this_thread::sleep_for(kPollInterval);
    // Waits for a start still in progress on a worker.
    { std::lock_guard<std::mutex> playLock(_playMutex); }
    if (_streaming && _streamThread) {
      // The thread checks _destroyed under this mutex before each wait, so
      // once we have held it the notification cannot be missed.
      { std::lock_guard<std::mutex> sleepLock(_sleepMutex); }
      _sleepCondition.notify_all();
      _streamThread->join();
      _streamThread.reset();
    }
  }
  // Stopped first, because OpenAL rejects a buffer change on a playing source.
  openAl().alSourceStop(_source);
  openAl().alSourcei(_source, AL_BUFFER, 0);
  _removeRequested = true;
  _ready = false;
}

bool AudioPlayer::setLoop(bool loop) {
  if (!_destroyed) _loop = loop;
  return !_destroyed;
}

bool AudioPlayer::setTime(float time) {
  // The end itself is out of range: for a 3 s file 2.9 is accepted and 3.0 is not.
  if (time < 0.0f || _destroyed || _cache == nullptr || time >= _cache->_duration) return false;
  std::lock_guard<std::mutex> lock(_sleepMutex);
  _currentTime = time;
  _seekPending = true;
  return true;
}

float AudioPlayer::getTime() {
  std::lock_guard<std::mutex> lock(_sleepMutex);
  return _currentTime;
}

}  // namespace engine
