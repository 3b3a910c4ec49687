// The engine's audio interface: process-wide static functions that play sound
// effects and music by file path, each accepted play identified by an audio
// id. It keeps one record per live id, enforces the instance limits and
// forwards to the OpenAL back end, created on first use together with four
// decoding workers. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/audio/AudioDeviceRetry.h"
#include "engine/audio/AudioProfile.h"

namespace engine {

class AudioEngineImpl;

enum class AudioInstanceState : int32_t {
  Error = -1,  // only returned for an id without a record
  Initializing = 0,
  Playing = 1,
  Paused = 2,
};

class AudioEngine {
 public:
  static constexpr int INVALID_AUDIO_ID = -1;
  static constexpr float DURATION_UNKNOWN = -1.0f;
  static constexpr double DELAY_PRECISION = 0.0001;
  static constexpr int MAX_AUDIO_INSTANCES = 24;

  using FinishCallback = std::function<void(int, const std::string&)>;

  class AudioEngineThreadPool;

  // Opens the device and starts the workers once; false without a device,
  // and then without trying again until the retry's wait is over.
  static bool lazyInit();
  // Tears down the workers (dropping queued decodes), then the back end.
  static void end();
  // For tests: the device opened by its name from the next try on, instead of
  // the default one (empty); an unknown name fails to open.
  static void setDeviceForTesting(const std::string& name) { deviceName = name; }
  // For tests: the clock the retry waits by, with no failure noted yet.
  static void setDeviceClockForTesting(AudioDeviceRetry::Clock clock) {
    deviceRetry = AudioDeviceRetry(std::move(clock));
  }

  static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                    const AudioProfile* profile = nullptr);
  static void setLoop(int audioID, bool loop);
  static bool isLoop(int audioID);
  static void setVolume(int audioID, float volume);
  static float getVolume(int audioID);
  static void pause(int audioID);
  static void pauseAll();
  static void resume(int audioID);
  static void resumeAll();
  static void stop(int audioID);
  static void stopAll();
  static bool setCurrentTime(int audioID, float seconds);
  static float getCurrentTime(int audioID);
  static float getDuration(int audioID);
  static AudioInstanceState getState(int audioID);
  static void setFinishCallback(int audioID, const FinishCallback& callback);

  static bool setMaxInstances(int maxInstances);
  static int getMaxInstances() { return static_cast<int>(maxInstances); }
  static int getInstanceCount();

  static AudioProfile* getProfile(int audioID);
  static AudioProfile* getProfile(const std::string& profileName);
  static AudioProfile* getDefaultProfile();

  static void setEnabled(bool isEnabled);
  static bool isEnabled() { return enabled; }

  static void preload(const std::string& filePath, const std::function<void(bool)>& callback = nullptr);
  static void uncache(const std::string& filePath);
  static void uncacheAll();

  // Runs the task on a decoding worker; dropped when there is none.
  static void addTask(const std::function<void()>& task);

 private:
  friend class AudioEngineImpl;

  struct AudioProfileState {
    AudioProfile profile;
    std::list<int> audioIds;  // admitted and not yet removed, in play order
    double lastPlayTime = 0.0;
  };

  struct AudioInstanceInfo {
    std::string filePath;
    AudioProfileState* profileState = nullptr;
    float volume = 1.0f;
    bool loop = false;
    float duration = DURATION_UNKNOWN;
    AudioInstanceState state = AudioInstanceState::Initializing;
  };

  // Drops the record of the id without stopping anything.
  static void remove(int audioID);
  // The back end started the sound of the id.
  static void onStarted(int audioID);
  // The path the id was played with, empty when it has no record.
  static std::string filePathOf(int audioID);
  static AudioInstanceInfo* findInfo(int audioID);
  static void switchState(AudioInstanceInfo& info, int audioID, bool pausing);
  static void forgetInProfile(const AudioInstanceInfo& info, int audioID);

  static std::unordered_map<int, AudioInstanceInfo> idInfoMap;
  static std::unordered_map<std::string, std::list<int>> pathIdMap;
  static std::unordered_map<std::string, AudioProfileState> profileStateMap;
  static AudioProfileState* defaultProfileState;
  static uint32_t maxInstances;
  static bool enabled;
  static AudioEngineImpl* impl;
  static AudioEngineThreadPool* threadPool;
  static AudioDeviceRetry deviceRetry;
  static std::string deviceName;
};

}  // namespace engine
