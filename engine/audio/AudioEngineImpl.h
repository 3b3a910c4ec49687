// The OpenAL back end of the audio front end: opens the default device, lends
// one of 24 sources to each playing sound, keeps the decoded files by path and
// the players by audio id, starts each player once its file is decoded, and
// turns finished sounds into finish callbacks from a periodic update on the
// main thread.
#pragma once

#include <AL/al.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioCache.h"
#include "engine/base/Ref.h"

namespace engine {

class AudioPlayer;
class Scheduler;

class AudioEngineImpl : public Ref {
 public:
  static constexpr int kMaxSources = 24;
  static constexpr ALuint kNoSource = 0xFFFFFFFFu;
  static constexpr float kUpdateInterval = 0.05f;

  AudioEngineImpl();
  ~AudioEngineImpl() override;

  // Opens the named device, or the default one for an empty name.
  bool init(const std::string& deviceName);
  // volume is already clamped; the id, or -1 when no source is free.
  int play2d(const std::string& filePath, bool loop, float volume);
  AudioCache* preload(const std::string& filePath, const std::function<void(bool)>& callback);

  void setVolume(int audioID, float volume);
  void setLoop(int audioID, bool loop);
  bool pause(int audioID);
  bool resume(int audioID);
  void stop(int audioID);
  void stopAll();
  float getDuration(int audioID);
  float getCurrentTime(int audioID);
  bool setCurrentTime(int audioID, float time);
  void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

  void uncache(const std::string& filePath);
  void uncacheAll();

  // The periodic update: cleans up stopped and failed sounds.
  void update(float dt);

  ALuint takeFreeSource();

 private:
  // Starts the player of the id once its cache has loaded; any thread.
  void _play2d(AudioCache* cache, int audioID);
  AudioPlayer* findPlayer(int audioID) const;
  // Applies an OpenAL source call to the id's source; false, with the
  // message, on an OpenAL error.
  bool sourceCall(int audioID, void (*call)(ALuint), const char* message, const char* operation);
  // Takes the player out of the map, deletes it and frees its source.
  std::unique_ptr<AudioPlayer> takePlayer(int audioID);
  void releasePlayer(std::unique_ptr<AudioPlayer> player);

  ALuint _sources[kMaxSources] = {};
  std::list<ALuint> _freeSources;
  std::unordered_map<std::string, AudioCache> _caches;
  // Changed only on the main thread, under the mutex; workers read it under
  // the mutex, the main thread without it.
  std::unordered_map<int, std::unique_ptr<AudioPlayer>> _players;
  std::mutex _playersMutex;
  bool _updateScheduled = false;
  int _nextAudioId = 0;
  Scheduler* _scheduler = nullptr;
};

}  // namespace engine
