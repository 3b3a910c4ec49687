/*
 * Plays each sound as an AudioPlayer that borrows an OpenAL source and uses the AudioCache shared
 * by its path. play2d takes a source, registers the player and gives the cache a callback; once
 * the file is loaded, _play2d starts the player and posts the news to the main thread. update then
 * polls the sources, drops failed, stopped and finished players and puts their sources back on the
 * free list. The player map is shared with the workers, so its mutex must not be held while
 * waiting for one of them. init has to succeed before a sound can play.
 */
#include "engine/audio/AudioEngineImpl.h"

#include <AL/alc.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "platform/OpenAl.h"

namespace engine {

using platform::openAl;

namespace {

// Both are kept at file level, so two back ends cannot be alive at the same time; the destructor
// resets them for the next one.
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;

// Scheduling and unscheduling both take the selector from here, so they name the same function.
SEL_SCHEDULE updateSelector() { return static_cast<SEL_SCHEDULE>(&AudioEngineImpl::update); }

// The decoding task of one cache. A task the pool drops unrun (the pool is
// being torn down) still tells the cache, so its destructor does not wait for
// a load that will never come.
class LoadTask {
 public:
  explicit LoadTask(AudioCache* cache) : _cache(cache), _cacheId(cache->_id), _destroyed(cache->_destroyed) {}
  ~LoadTask() {
    if (!_ran) _cache->_skipLoadTask = true;
  }
  // A copy would have its own _ran, and destroying it unrun would mark the load as skipped while
  // the real task is still queued.
  LoadTask(const LoadTask&) = delete;
  LoadTask& operator=(const LoadTask&) = delete;

  void run() {
    // Set before anything else: once the load is over the cache may be gone, and the destructor
    // must then leave it alone.
    _ran = true;
    // A cache already being destroyed only needs to be released from its wait, so nothing is
    // decoded for it.
    if (*_destroyed) {
      _cache->_skipLoadTask = true;
      return;
    }
    _cache->readDataTask(_cacheId);
  }

 private:
  AudioCache* _cache;
  uint32_t _cacheId;
  std::shared_ptr<std::atomic<bool>> _destroyed;
  bool _ran = false;
};

}  // namespace

AudioEngineImpl::AudioEngineImpl() = default;

AudioEngineImpl::~AudioEngineImpl() {
  if (_scheduler != nullptr) {
    _scheduler->unschedule(updateSelector(), this);
    _scheduler->release();
    _scheduler = nullptr;
  }

  // Players go first: their starts and stream threads use the sources and the
  // caches released below.
  for (auto& [audioID, player] : _players) player->destroy();
  // destroy() can wait for a load or a start on a worker, and _play2d takes the mutex there, so
  // the loop above runs without it. Swapping the map out under the lock leaves a late _play2d
  // nothing to find, and the players are deleted after the lock is released.
  std::unordered_map<int, std::unique_ptr<AudioPlayer>> players;
  {
    std::lock_guard<std::mutex> lock(_playersMutex);
    players.swap(_players);
  }
  players.clear();

  // OpenAL calls need a current context, so the sources and the caches, which hold buffer ids, go
  // before the context. The device comes last, because it cannot be closed while it still has a
  // context.
  if (context != nullptr) {
    openAl().alDeleteSources(kMaxSources, _sources);
    _caches.clear();
    openAl().alcMakeContextCurrent(nullptr);
    openAl().alcDestroyContext(context);
    context = nullptr;
  }
  if (device != nullptr) {
    openAl().alcCloseDevice(device);
    device = nullptr;
  }
}

// On failure, whatever was opened stays in device and context for the destructor to close.
bool AudioEngineImpl::init(const std::string& deviceName) {
  device = openAl().alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (device == nullptr) return false;
  context = openAl().alcCreateContext(device, nullptr);
  if (context == nullptr) return false;
  openAl().alcMakeContextCurrent(context);

  openAl().alGenSources(kMaxSources, _sources);
  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog("E/AudioEngine-inl (297): %s:generating sources failed! error = %x\n",
             "bool engine::AudioEngineImpl::init()", error);
    return false;
  }
  // OpenAL Soft sends no buffer notifications; stream threads poll instead.
  for (ALuint source : _sources) _freeSources.push_back(source);

  // Buffers are first made here, on the main thread, before any decoding
  // worker makes its own.
  ALuint probe = 0;
  openAl().alGenBuffers(1, &probe);
  openAl().alDeleteBuffers(1, &probe);

  // Held: the engine ends at process exit, after the director that made the
  // scheduler may already have let go of it.
  _scheduler = Director::getInstance()->getScheduler();
  _scheduler->retain();
  audioLog("I/AudioEngine-inl (369): OpenAL was initialized successfully!");
  return true;
}

ALuint AudioEngineImpl::takeFreeSource() {
  if (_freeSources.empty()) return kNoSource;
  const ALuint source = _freeSources.front();
  _freeSources.pop_front();
  return source;
}

int AudioEngineImpl::play2d(const std::string& filePath, bool loop, float volume) {
  if (device == nullptr) return AudioEngine::INVALID_AUDIO_ID;
  // The source is taken before anything is created, so a refused play leaves no player, cache or
  // used-up id behind.
  const ALuint source = takeFreeSource();
  if (source == kNoSource) return AudioEngine::INVALID_AUDIO_ID;

  auto player = std::make_unique<AudioPlayer>();
  player->_source = source;
  player->_loop = loop;
  player->_volume = volume;
  AudioCache* cache = preload(filePath, nullptr);
  player->setCache(cache);

  const int audioID = _nextAudioId;
  {
    // The player must be in the map before the callback is handed over, since _play2d finds it by
    // id and would otherwise start nothing.
    std::lock_guard<std::mutex> lock(_playersMutex);
    _players[audioID] = std::move(player);
  }
  cache->addPlayCallback([this, cache, audioID] { _play2d(cache, audioID); });

  // The periodic pass runs only while there are players; update takes itself off the scheduler
  // when the map is empty.
  if (!_updateScheduled) {
    _updateScheduled = true;
    _scheduler->schedule(updateSelector(), this, kUpdateInterval, false);
  }
  ++_nextAudioId;
  return audioID;
}

AudioCache* AudioEngineImpl::preload(const std::string& filePath, const std::function<void(bool)>& callback) {
  // Entries of an unordered_map keep their address when it grows, so players and tasks can hold
  // plain pointers to a cache. The key is the path as given, not the full path, so two spellings
  // of one file are decoded twice.
  auto [it, created] = _caches.try_emplace(filePath);
  AudioCache* cache = &it->second;
  if (created) {
    cache->_fileFullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    // std::function is copied on its way into the queue. The shared pointer makes all copies refer
    // to one LoadTask, whose destructor runs only when the last copy is gone.
    auto task = std::make_shared<LoadTask>(cache);
    AudioEngine::addTask([task] { task->run(); });
  }
  if (callback) cache->addLoadCallback(callback);
  return cache;
}

void AudioEngineImpl::_play2d(AudioCache* cache, int audioID) {
  // Also the lookup of a failed start is locked: the main thread may be
  // adding other players to the map meanwhile.
  std::lock_guard<std::mutex> lock(_playersMutex);
  auto it = _players.find(audioID);
  if (*cache->_destroyed || cache->_state != AudioCacheState::Ready) {
    audioLog("D/AudioEngine-inl (468): AudioEngineImpl::_play2d, cache was destroyed or not ready!");
    if (it != _players.end()) it->second->_removeRequested = true;
    return;
  }
  // A failed start needs no branch here: the player has already set its own _removeRequested, and
  // the next update cleans it up.
  if (it != _players.end() && it->second->play2d()) {
    // This may be a worker thread while AudioEngine belongs to the main thread, so the call is
    // posted instead of made directly.
    _scheduler->performFunctionInEngineThread([audioID] { AudioEngine::onStarted(audioID); });
  }
}

AudioPlayer* AudioEngineImpl::findPlayer(int audioID) const {
  auto it = _players.find(audioID);
  return it == _players.end() ? nullptr : it->second.get();
}

void AudioEngineImpl::setVolume(int audioID, float volume) {
  AudioPlayer* player = findPlayer(audioID);
  if (player == nullptr) return;
  player->_volume = volume;
  // Before the start the stored value is enough, because AudioPlayer::play2d applies it to the
  // source.
  if (!player->_ready) return;
  openAl().alSourcef(player->_source, AL_GAIN, volume);
  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog("E/AudioEngine-inl (499): %s: audio id = %d, error = %x\n",
             "void engine::AudioEngineImpl::setVolume(int, float)", audioID, error);
  }
}

void AudioEngineImpl::setLoop(int audioID, bool loop) {
  AudioPlayer* player = findPlayer(audioID);
  if (player == nullptr) return;
  if (!player->_ready) {
    player->_loop = loop;
    return;
  }
  // A streamed sound loops by rewinding its decoder, not through AL_LOOPING, so the flag goes to
  // the player.
  if (player->_streaming) {
    player->setLoop(loop);
    return;
  }
  openAl().alSourcei(player->_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog("E/AudioEngine-inl (520): %s: audio id = %d, error = %x\n",
             "void engine::AudioEngineImpl::setLoop(int, bool)", audioID, error);
  }
}

bool AudioEngineImpl::pause(int audioID) {
  return sourceCall(audioID, openAl().alSourcePause,
                    "E/AudioEngine-inl (537): %s: audio id = %d, error = %x\n",
                    "bool engine::AudioEngineImpl::pause(int)");
}

bool AudioEngineImpl::resume(int audioID) {
  return sourceCall(audioID, openAl().alSourcePlay,
                    "E/AudioEngine-inl (551): %s: audio id = %d, error = %x\n",
                    "bool engine::AudioEngineImpl::resume(int)");
}

// The message must take the operation, the id and the error code, in that order. An id without a
// player gives false and no message.
bool AudioEngineImpl::sourceCall(int audioID, void (*call)(ALuint), const char* message,
                                 const char* operation) {
  AudioPlayer* player = findPlayer(audioID);
  if (player == nullptr) return false;
  call(player->_source);
  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog(message, operation, audioID, error);
    return false;
  }
  return true;
}

void AudioEngineImpl::stop(int audioID) {
  if (AudioPlayer* player = findPlayer(audioID)) player->destroy();
  // Running the pass at once removes the player now instead of at the next tick. It covers all
  // players, so finish callbacks of other sounds that have just ended can run inside this call.
  update(0.0f);
}

void AudioEngineImpl::stopAll() {
  for (auto& [audioID, player] : _players) player->destroy();
  update(0.0f);
}

float AudioEngineImpl::getDuration(int audioID) {
  AudioPlayer* player = findPlayer(audioID);
  // The duration is read from the cache only after the start, when the load has filled it in.
  if (player == nullptr || !player->_ready) return AudioEngine::DURATION_UNKNOWN;
  return player->_cache->_duration;
}

float AudioEngineImpl::getCurrentTime(int audioID) {
  AudioPlayer* player = findPlayer(audioID);
  if (player == nullptr || !player->_ready) return 0.0f;
  // For a queue, AL_SEC_OFFSET counts from the start of the buffers now queued, not of the file,
  // so the player keeps its own clock.
  if (player->_streaming) return player->getTime();
  float seconds = 0.0f;
  openAl().alGetSourcef(player->_source, AL_SEC_OFFSET, &seconds);
  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog("E/AudioEngine-inl (599): %s, audio id:%d,error code:%x\n",
             "float engine::AudioEngineImpl::getCurrentTime(int)", audioID, error);
  }
  return seconds;
}

bool AudioEngineImpl::setCurrentTime(int audioID, float time) {
  AudioPlayer* player = findPlayer(audioID);
  if (player == nullptr || !player->_ready) return false;
  if (player->_streaming) return player->setTime(time);

  const AudioCache* cache = player->_cache;
  // While the file is only partly decoded, a target beyond the decoded frames is refused. With
  // 88200 of 132300 frames read at 44100 Hz, 1.5 s is frame 66150 and passes, but 2.5 s is frame
  // 110250 and fails.
  if (cache->_framesRead != cache->_totalFrames &&
      time * static_cast<float>(cache->_sampleRate) > static_cast<float>(cache->_framesRead)) {
    audioLog("E/AudioEngine-inl (624): %s: audio id = %d\n",
             "bool engine::AudioEngineImpl::setCurrentTime(int, float)", audioID);
    return false;
  }
  openAl().alSourcef(player->_source, AL_SEC_OFFSET, time);
  const ALenum error = openAl().alGetError();
  if (error != AL_NO_ERROR) {
    audioLog("E/AudioEngine-inl (632): %s: audio id = %d, error = %x\n",
             "bool engine::AudioEngineImpl::setCurrentTime(int, float)", audioID, error);
  }
  return true;
}

void AudioEngineImpl::setFinishCallback(int audioID,
                                        const std::function<void(int, const std::string&)>& callback) {
  if (AudioPlayer* player = findPlayer(audioID)) player->_finishCallback = callback;
}

// A later play or preload of the path makes a new entry and decodes the file again.
void AudioEngineImpl::uncache(const std::string& filePath) { _caches.erase(filePath); }

void AudioEngineImpl::uncacheAll() { _caches.clear(); }

// The lock covers only the change of the map; the caller deletes the player after it is released,
// because that can wait for a worker. Null when the id has no player.
std::unique_ptr<AudioPlayer> AudioEngineImpl::takePlayer(int audioID) {
  std::lock_guard<std::mutex> lock(_playersMutex);
  auto it = _players.find(audioID);
  if (it == _players.end()) return nullptr;
  std::unique_ptr<AudioPlayer> player = std::move(it->second);
  _players.erase(it);
  return player;
}

void AudioEngineImpl::releasePlayer(std::unique_ptr<AudioPlayer> player) {
  // The number is copied first, since the player is gone after the reset. Its destructor stops the
  // source and detaches its buffers, so the source is free of them when it rejoins the list.
  const ALuint source = player->_source;
  player.reset();
  _freeSources.push_back(source);
}

void AudioEngineImpl::update(float /*dt*/) {
  // The ids are taken first: a finish callback may play or stop sounds, which
  // changes the map while the pass goes on.
  std::vector<int> ids;
  ids.reserve(_players.size());
  for (const auto& entry : _players) ids.push_back(entry.first);

  for (int audioID : ids) {
    AudioPlayer* player = findPlayer(audioID);
    // A finish callback earlier in this pass may have stopped this sound, so its player can be
    // gone.
    if (player == nullptr) continue;
    ALint state = 0;
    openAl().alGetSourcei(player->_source, AL_SOURCE_STATE, &state);

    // Checked first, so a sound that was stopped or failed to start is removed without its finish
    // callback.
    if (player->_removeRequested) {
      AudioEngine::remove(audioID);
      releasePlayer(takePlayer(audioID));
    } else if (player->_ready && state == AL_STOPPED) {
      std::string filePath;
      // The path is read before remove() drops the record that holds it. Record and map entry are
      // both gone when the callback runs, so the callback no longer finds this id as a live sound.
      if (player->_finishCallback) filePath = AudioEngine::filePathOf(audioID);
      AudioEngine::remove(audioID);
      std::unique_ptr<AudioPlayer> finished = takePlayer(audioID);
      if (finished->_finishCallback) finished->_finishCallback(audioID, filePath);
      releasePlayer(std::move(finished));
    }
  }

  if (_players.empty() && _updateScheduled) {
    _updateScheduled = false;
    _scheduler->unschedule(updateSelector(), this);
  }
}

}  // namespace engine
