/*
 * Loads a sound for OpenAL on a load task and tells waiting players and loaders how it went.
 * readDataTask() either decodes the whole sound into one AL buffer or, above the size limit, fills
 * only the opening queue chunks for streaming. Every outcome ends in finishLoad(), which fixes the
 * state as Ready or Failed and answers the callbacks. The destructor and the task share
 * _destroyed, _loadFinished and _loadMutex, so the members stay valid until the task has let go of
 * them.
 */
#include "engine/audio/AudioCache.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioLog.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "platform/OpenAl.h"

namespace engine {

using platform::openAl;

namespace {

std::atomic<uint32_t> nextCacheId{1};

constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

// The flag is shared rather than a plain member because functions posted to the engine thread may
// run after the cache is gone and must still be able to read it.
AudioCache::AudioCache() : _destroyed(std::make_shared<std::atomic<bool>>(false)), _id(nextCacheId++) {}

AudioCache::~AudioCache() {
  *_destroyed = true;
  // The load task may still be queued or running; it reports either way.
  while (!_loadFinished && !_skipLoadTask) std::this_thread::sleep_for(kPollInterval);

  // _loadFinished is set while the task still holds this mutex, so taking it waits until the task
  // has really left.
  std::lock_guard<std::mutex> lock(_loadMutex);
  // Only a Ready cache can still own an AL buffer; finishLoad() removes it from a failed one. A
  // streamed sound is Ready with no buffer.
  if (_state == AudioCacheState::Ready) {
    if (_bufferId != kNoBuffer && openAl().alIsBuffer(_bufferId)) openAl().alDeleteBuffers(1, &_bufferId);
    _bufferId = kNoBuffer;
  } else {
    audioLog("W/AudioCache (140): AudioCache (%p), id=%u, buffer isn't ready, state=%d\n",
             static_cast<void*>(this), _id, static_cast<int>(_state.load()));
  }
  // A non-zero frame count marks the streaming case. free() accepts the null left by a failed
  // malloc.
  if (_queBufferFrames != 0) {
    for (char*& chunk : _queBuffers) {
      std::free(chunk);
      chunk = nullptr;
    }
  }
}

void AudioCache::readDataTask(unsigned int /*selfId*/) {
  std::lock_guard<std::mutex> loadLock(_loadMutex);
  _state = AudioCacheState::Loading;

  AudioDecoder decoder;
  // A single-pass loop: break leaves from any depth of setup, on success or failure, to the shared
  // cleanup below.
  do {
    if (!decoder.open(_fileFullPath.c_str())) break;

    const uint32_t originalTotalFrames = decoder.getTotalFrames();
    const uint32_t bytesPerFrame = decoder.getBytesPerFrame();
    const uint32_t sampleRate = decoder.getSampleRate();
    const uint32_t channelCount = decoder.getChannelCount();

    uint32_t totalFrames = originalTotalFrames;
    // Counted in 64 bits: a long file must not wrap round into a small size.
    uint64_t dataSize = static_cast<uint64_t>(totalFrames) * bytesPerFrame;
    _format = channelCount >= 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    _sampleRate = static_cast<int32_t>(sampleRate);
    _duration = static_cast<float>(totalFrames) / static_cast<float>(sampleRate);
    _totalFrames = totalFrames;

    // Too large to hold decoded: only the first chunks are kept, read in playing order from the
    // start of the file.
    if (dataSize > kWholeDecodeLimit) {
      _queBufferFrames = static_cast<uint32_t>(static_cast<float>(sampleRate) * kQueueBufferTime);
      if (_queBufferFrames == 0) {
        audioLog("E/AudioCache (280): (_queBufferFrames == 0) failed, message: _queBufferFrames == 0");
        break;
      }
      const uint32_t chunkBytes = _queBufferFrames * bytesPerFrame;
      bool allocated = true;
      for (int index = 0; index < kQueueBufferCount; ++index) {
        _queBuffers[index] = static_cast<char*>(std::malloc(chunkBytes));
        if (_queBuffers[index] == nullptr) {
          allocated = false;
          break;
        }
        _queBufferSizes[index] = static_cast<int32_t>(chunkBytes);
        decoder.readFixedFrames(_queBufferFrames, _queBuffers[index]);
      }
      if (!allocated) break;
      // Waiting players are answered by finishLoad() on this path.
      _state = AudioCacheState::Ready;
      break;
    }

    // Each read is limited to one queue's worth of frames, which also bounds the work between two
    // checks of _destroyed.
    const uint32_t framesToReadOnce = std::min(
        totalFrames,
        static_cast<uint32_t>(static_cast<float>(sampleRate) * kQueueBufferTime * kQueueBufferCount));

    // Some decoders deliver frames past the length the file reports; they
    // are kept after the reported ones.
    if (!decoder.seek(totalFrames)) {
      audioLog(
          "E/AudioCache (188): (!decoder.seek(totalFrames)) failed, message: AudioDecoder::seek(%u) error\n",
          totalFrames);
      break;
    }
    std::vector<char> scratch(static_cast<size_t>(framesToReadOnce) * bytesPerFrame);
    std::vector<char> extra;
    uint32_t extraFrames = 0;
    for (;;) {
      const uint32_t got = decoder.read(framesToReadOnce, scratch.data());
      if (got == 0) break;
      extraFrames += got;
      extra.insert(extra.end(), scratch.begin(),
                   scratch.begin() + static_cast<std::ptrdiff_t>(got) * bytesPerFrame);
    }
    if (extraFrames > 0) {
      // With 1000 reported frames, 24 extra and 4 bytes per frame, the buffer holds 4096 bytes and
      // the extra frames start at byte 4000.
      totalFrames = originalTotalFrames + extraFrames;
      _totalFrames = totalFrames;
      dataSize = static_cast<uint64_t>(totalFrames) * bytesPerFrame;
    }
    // OpenAL takes the size as a signed 32-bit number, so a larger sound fails here instead of
    // being cut short.
    if (dataSize > INT_MAX) break;

    if (!decoder.seek(0)) {
      audioLog("E/AudioCache (220): (!decoder.seek(0)) failed, message: AudioDecoder::seek(0) failed!");
      break;
    }
    _pcmData = static_cast<char*>(std::calloc(static_cast<size_t>(dataSize), 1));
    if (_pcmData == nullptr) break;
    const size_t originalBytes = static_cast<size_t>(originalTotalFrames) * bytesPerFrame;
    if (!extra.empty()) std::memcpy(_pcmData + originalBytes, extra.data(), extra.size());

    // These checks let a destructor that is already waiting get its answer without the whole sound
    // being decoded first.
    if (*_destroyed) break;
    _framesRead += decoder.readFixedFrames(std::min(framesToReadOnce, totalFrames), _pcmData);
    if (*_destroyed) break;

    while (_framesRead < originalTotalFrames) {
      // Capped at the reported length, so decoding never runs over the extra frames already copied
      // behind it.
      const uint32_t frames = std::min(framesToReadOnce, originalTotalFrames - _framesRead);
      const uint32_t got = decoder.read(frames, _pcmData + static_cast<size_t>(_framesRead) * bytesPerFrame);
      if (got == 0) break;
      _framesRead += got;
      if (*_destroyed) break;
    }
    if (*_destroyed) break;
    // A file shorter than it claims plays silence for the rest; the frames
    // found past its end stay.
    if (_framesRead < originalTotalFrames) {
      const size_t readBytes = static_cast<size_t>(_framesRead) * bytesPerFrame;
      std::memset(_pcmData + readBytes, 0, originalBytes - readBytes);
    }
    // Added only now, because the loop and the silence fill compare _framesRead with the reported
    // length alone.
    _framesRead += extraFrames;

    openAl().alGenBuffers(1, &_bufferId);
    const ALenum error = openAl().alGetError();
    if (error != AL_NO_ERROR) {
      audioLog("E/AudioCache (267): %s: attaching audio to buffer fail: %x\n",
               "void engine::AudioCache::readDataTask(unsigned int)", error);
      _bufferId = kNoBuffer;
      break;
    }
    // OpenAL copies the samples during this call, which is why _pcmData can be freed below.
    openAl().alBufferData(_bufferId, _format, _pcmData, static_cast<ALsizei>(dataSize),
                          static_cast<ALsizei>(sampleRate));
    {
      // Changing the state under the callback mutex means a player is either in the list before
      // the pass below or sees Ready. The scope ends first because invokingPlayCallbacks() takes
      // the same non-recursive mutex.
      std::lock_guard<std::mutex> lock(_playCallbacksMutex);
      _state = AudioCacheState::Ready;
    }
    invokingPlayCallbacks();
  } while (false);

  std::free(_pcmData);
  _pcmData = nullptr;
  decoder.close();
  finishLoad();
}

void AudioCache::finishLoad() {
  {
    // The final state is set before the last pass over the play callbacks, so
    // a player that asks after the pass is answered at once instead of being
    // left waiting for a load that has ended.
    std::lock_guard<std::mutex> lock(_playCallbacksMutex);
    // Any early break leaves the state at Loading, which becomes Failed here.
    if (_state != AudioCacheState::Ready) _state = AudioCacheState::Failed;
  }
  if (_state == AudioCacheState::Failed && _bufferId != kNoBuffer) {
    openAl().alDeleteBuffers(1, &_bufferId);
    _bufferId = kNoBuffer;
  }
  invokingPlayCallbacks();
  invokingLoadCallbacks();
  // Must stay last: once it is true, a waiting destructor moves on.
  _loadFinished = true;
}

void AudioCache::addPlayCallback(const std::function<void()>& callback) {
  // Held while the callback runs, here and in invokingPlayCallbacks(), so a play callback must not
  // call addPlayCallback() on the same cache: the mutex is not recursive and would deadlock.
  std::lock_guard<std::mutex> lock(_playCallbacksMutex);
  switch (_state.load()) {
    case AudioCacheState::Initial:
    case AudioCacheState::Loading:
      _playCallbacks.push_back(callback);
      break;
    case AudioCacheState::Ready:
    case AudioCacheState::Failed:
      callback();
      break;
    default:
      audioLog("E/AudioCache (340): Invalid state: %d\n", static_cast<int>(_state.load()));
      break;
  }
}

// The list has no lock. It is emptied on the engine thread, so callers must add from that thread
// too.
void AudioCache::addLoadCallback(const std::function<void(bool)>& callback) {
  switch (_state.load()) {
    case AudioCacheState::Initial:
    case AudioCacheState::Loading:
      _loadCallbacks.push_back(callback);
      break;
    case AudioCacheState::Ready:
      callback(true);
      break;
    case AudioCacheState::Failed:
      callback(false);
      break;
    default:
      audioLog("E/AudioCache (374): Invalid state: %d\n", static_cast<int>(_state.load()));
      break;
  }
}

void AudioCache::invokingPlayCallbacks() {
  std::lock_guard<std::mutex> lock(_playCallbacksMutex);
  for (const auto& callback : _playCallbacks) callback();
  _playCallbacks.clear();
}

void AudioCache::invokingLoadCallbacks() {
  if (*_destroyed) return;
  Director* director = Director::existingInstance();
  // With no scheduler to post to, the load callbacks are not called.
  if (director == nullptr || director->getScheduler() == nullptr) return;
  director->getScheduler()->performFunctionInEngineThread([destroyed = _destroyed, this] {
    // Checked again because the cache may be destroyed between posting and running; nothing of
    // this may be touched before the test.
    if (*destroyed) return;
    const bool ready = _state == AudioCacheState::Ready;
    // A callback may add further load callbacks; they are answered at once.
    std::vector<std::function<void(bool)>> callbacks;
    // Swapping first means callbacks that add more cannot disturb the list being walked, and each
    // is called once.
    callbacks.swap(_loadCallbacks);
    for (const auto& callback : callbacks) callback(ready);
  });
}

}  // namespace engine
