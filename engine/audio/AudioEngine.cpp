/*
 * Keeps the records of playing sounds and hands the actual playback to a back end that is opened
 * on first use. play2d checks the limits, asks impl for an instance id and files it under its
 * record, its path and, if there is one, its profile; whatever ends an instance has to take the id
 * out of all of these. The maps are static and used without a lock, so calls must not overlap
 * between threads. Calls that change an instance first look up its record and do nothing for an
 * unknown id.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioEngineThreadPool.h"
#include "engine/base/Log.h"
#include "engine/base/Utils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

std::unordered_map<int, AudioEngine::AudioInstanceInfo> AudioEngine::idInfoMap;
std::unordered_map<std::string, std::list<int>> AudioEngine::pathIdMap;
// Records point at the values in this map. An unordered_map keeps its elements in place when it
// grows, so adding profiles leaves those pointers valid.
std::unordered_map<std::string, AudioEngine::AudioProfileState> AudioEngine::profileStateMap;
AudioEngine::AudioProfileState* AudioEngine::defaultProfileState = nullptr;
uint32_t AudioEngine::maxInstances = MAX_AUDIO_INSTANCES;
bool AudioEngine::enabled = true;
AudioEngineImpl* AudioEngine::impl = nullptr;
AudioEngine::AudioEngineThreadPool* AudioEngine::threadPool = nullptr;
AudioDeviceRetry AudioEngine::deviceRetry;
std::string AudioEngine::deviceName;

namespace {
constexpr int kDecodingWorkers = 4;
}  // namespace

bool AudioEngine::lazyInit() {
  // OpenAL Soft asserts when the process ends with a device still open while
  // other threads use it: whatever opened it, it is closed before that.
  static const bool closesAtExit = std::atexit([] { end(); }) == 0;
  (void)closesAtExit;
  if (impl == nullptr) {
    // Asked only while there is no back end, so a device that is already open is not held up by
    // the wait.
    if (!deviceRetry.mayTry()) return false;
    impl = new (std::nothrow) AudioEngineImpl();
    if (impl == nullptr) return false;
    if (!impl->init(deviceName)) {
      // impl must be null again after a failed init, since null is what makes a later call try
      // once more.
      delete impl;
      impl = nullptr;
      deviceRetry.failed();
      return false;
    }
    deviceRetry.reset();
  }
  // Checked apart from impl, so a pool that could not be allocated is tried again by the next
  // call; the result speaks only for the back end.
  if (threadPool == nullptr) threadPool = new (std::nothrow) AudioEngineThreadPool(kDecodingWorkers);
  return true;
}

void AudioEngine::end() {
  delete threadPool;
  threadPool = nullptr;
  delete impl;
  impl = nullptr;
  delete defaultProfileState;
  defaultProfileState = nullptr;
  deviceRetry.reset();
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
  if (!enabled || !lazyInit() || !FileUtils::getInstance()->isFileExist(filePath)) return INVALID_AUDIO_ID;

  AudioProfileState* profileState = defaultProfileState;
  // Passing the default profile's own address selects the default state; another profile selects
  // the state kept under its name. The settings are overwritten by each such call, while the ids
  // and the last play time carry over, so limits hold across calls.
  if (profile != nullptr && (defaultProfileState == nullptr || profile != &defaultProfileState->profile)) {
    profileState = &profileStateMap[profile->name];
    profileState->profile = *profile;
  }

  if (idInfoMap.size() >= maxInstances) {
    log("Fail to play %s cause by limited max instance of AudioEngine", filePath.c_str());
    return INVALID_AUDIO_ID;
  }
  if (profileState != nullptr) {
    const AudioProfile& limits = profileState->profile;
    // A maxInstances of 0 means no limit for the profile.
    if (limits.maxInstances != 0 && profileState->audioIds.size() >= limits.maxInstances) {
      log("Fail to play %s cause by limited max instance of AudioProfile", filePath.c_str());
      return INVALID_AUDIO_ID;
    }
    if (limits.minDelay > DELAY_PRECISION) {
      // A last play time of about 0 means nothing has played under this profile yet. With a
      // minDelay of 0.5 s and a last play at 10.0, a call at 10.3 is refused and one at 10.6 goes
      // through.
      const double now = utils::gettime();
      if (profileState->lastPlayTime > DELAY_PRECISION &&
          now - profileState->lastPlayTime <= limits.minDelay) {
        log("Fail to play %s cause by limited minimum delay", filePath.c_str());
        return INVALID_AUDIO_ID;
      }
    }
  }

  volume = std::clamp(volume, 0.0f, 1.0f);
  const int audioID = impl->play2d(filePath, loop, volume);
  if (audioID == INVALID_AUDIO_ID) return INVALID_AUDIO_ID;

  // Filed only after the back end has given an id, so a refused sound leaves no record and does
  // not restart the profile's delay.
  pathIdMap[filePath].push_back(audioID);
  AudioInstanceInfo& info = idInfoMap[audioID];
  info.volume = volume;
  info.loop = loop;
  info.filePath = filePath;
  if (profileState != nullptr) {
    profileState->lastPlayTime = utils::gettime();
    profileState->audioIds.push_back(audioID);
    info.profileState = profileState;
  }
  return audioID;
}

AudioEngine::AudioInstanceInfo* AudioEngine::findInfo(int audioID) {
  auto it = idInfoMap.find(audioID);
  return it == idInfoMap.end() ? nullptr : &it->second;
}

void AudioEngine::setLoop(int audioID, bool loop) {
  AudioInstanceInfo* info = findInfo(audioID);
  if (info == nullptr || info->loop == loop) return;
  impl->setLoop(audioID, loop);
  info->loop = loop;
}

bool AudioEngine::isLoop(int audioID) {
  if (const AudioInstanceInfo* info = findInfo(audioID)) return info->loop;
  log("AudioEngine::isLoop-->The audio instance %d is non-existent", audioID);
  return false;
}

void AudioEngine::setVolume(int audioID, float volume) {
  AudioInstanceInfo* info = findInfo(audioID);
  if (info == nullptr) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  // Compared after clamping: asking for 1.7 at full volume ends here without reaching the back
  // end.
  if (info->volume == volume) return;
  impl->setVolume(audioID, volume);
  info->volume = volume;
}

float AudioEngine::getVolume(int audioID) {
  if (const AudioInstanceInfo* info = findInfo(audioID)) return info->volume;
  log("AudioEngine::getVolume-->The audio instance %d is non-existent", audioID);
  return 0.0f;
}

// Pause and resume change only records in the expected state, and set the new
// state whatever the back end answered.
void AudioEngine::switchState(AudioInstanceInfo& info, int audioID, bool pausing) {
  // Pausing a paused sound, resuming a playing one, or doing either before onStarted has been
  // called changes nothing.
  if (info.state != (pausing ? AudioInstanceState::Playing : AudioInstanceState::Paused)) return;
  if (pausing) {
    impl->pause(audioID);
  } else {
    impl->resume(audioID);
  }
  info.state = pausing ? AudioInstanceState::Paused : AudioInstanceState::Playing;
}

void AudioEngine::pause(int audioID) {
  if (AudioInstanceInfo* info = findInfo(audioID)) switchState(*info, audioID, true);
}

void AudioEngine::pauseAll() {
  for (auto& [audioID, info] : idInfoMap) switchState(info, audioID, true);
}

void AudioEngine::resume(int audioID) {
  if (AudioInstanceInfo* info = findInfo(audioID)) switchState(*info, audioID, false);
}

void AudioEngine::resumeAll() {
  for (auto& [audioID, info] : idInfoMap) switchState(info, audioID, false);
}

void AudioEngine::stop(int audioID) {
  if (findInfo(audioID) == nullptr) return;
  impl->stop(audioID);
  // remove looks the record up afresh, because a finish callback run by the stop may have dropped
  // it already.
  remove(audioID);
}

void AudioEngine::forgetInProfile(const AudioInstanceInfo& info, int audioID) {
  if (info.profileState != nullptr) info.profileState->audioIds.remove(audioID);
}

void AudioEngine::remove(int audioID) {
  auto it = idInfoMap.find(audioID);
  if (it == idInfoMap.end()) return;
  forgetInProfile(it->second, audioID);
  // The path is read from the record, so this has to come before the erase. An emptied list stays
  // in pathIdMap.
  pathIdMap[it->second.filePath].remove(audioID);
  idInfoMap.erase(it);
}

void AudioEngine::stopAll() {
  if (impl == nullptr) return;
  impl->stopAll();
  // Profile states outlive their sounds: only the ids are taken out, so the settings and the last
  // play time still count for later plays.
  for (const auto& [audioID, info] : idInfoMap) forgetInProfile(info, audioID);
  pathIdMap.clear();
  idInfoMap.clear();
}

void AudioEngine::uncache(const std::string& filePath) {
  if (impl == nullptr) return;
  auto path = pathIdMap.find(filePath);
  if (path != pathIdMap.end()) {
    // A copy, because callbacks run by the stops may change the list being walked.
    const std::list<int> ids = path->second;
    for (int audioID : ids) {
      impl->stop(audioID);
      auto info = idInfoMap.find(audioID);
      if (info != idInfoMap.end()) {
        forgetInProfile(info->second, audioID);
        idInfoMap.erase(info);
      }
    }
    // The stops above may have run finish callbacks that touched the map.
    pathIdMap.erase(filePath);
  }
  impl->uncache(filePath);
}

void AudioEngine::uncacheAll() {
  if (impl == nullptr) return;
  // Sounds are stopped and their records dropped before the back end lets go of its caches.
  stopAll();
  impl->uncacheAll();
}

float AudioEngine::getDuration(int audioID) {
  AudioInstanceInfo* info = findInfo(audioID);
  if (info == nullptr || info->state == AudioInstanceState::Initializing) return DURATION_UNKNOWN;
  // An unknown duration is asked for again on each call; once known, it is kept in the record.
  if (info->duration == DURATION_UNKNOWN) info->duration = impl->getDuration(audioID);
  return info->duration;
}

bool AudioEngine::setCurrentTime(int audioID, float seconds) {
  AudioInstanceInfo* info = findInfo(audioID);
  if (info == nullptr || info->state == AudioInstanceState::Initializing) return false;
  return impl->setCurrentTime(audioID, seconds);
}

float AudioEngine::getCurrentTime(int audioID) {
  AudioInstanceInfo* info = findInfo(audioID);
  if (info == nullptr || info->state == AudioInstanceState::Initializing) return 0.0f;
  return impl->getCurrentTime(audioID);
}

void AudioEngine::setFinishCallback(int audioID, const FinishCallback& callback) {
  if (findInfo(audioID) != nullptr) impl->setFinishCallback(audioID, callback);
}

AudioInstanceState AudioEngine::getState(int audioID) {
  const AudioInstanceInfo* info = findInfo(audioID);
  return info == nullptr ? AudioInstanceState::Error : info->state;
}

// The pointer leads to the live settings, so a change made through it applies to the next play
// under that profile.
AudioProfile* AudioEngine::getProfile(int audioID) {
  AudioInstanceInfo* info = findInfo(audioID);
  return info == nullptr || info->profileState == nullptr ? nullptr : &info->profileState->profile;
}

AudioProfile* AudioEngine::getProfile(const std::string& profileName) {
  auto it = profileStateMap.find(profileName);
  return it == profileStateMap.end() ? nullptr : &it->second.profile;
}

AudioProfile* AudioEngine::getDefaultProfile() {
  // Created on first request. From then on, sounds played without a profile are held to its limits
  // as well.
  if (defaultProfileState == nullptr) defaultProfileState = new AudioProfileState();
  return &defaultProfileState->profile;
}

bool AudioEngine::setMaxInstances(int count) {
  if (count < 1 || count > MAX_AUDIO_INSTANCES) return false;
  // Lowering the limit stops nothing: with 10 sounds playing and a limit of 4, new ones are
  // refused until fewer than 4 are left.
  maxInstances = static_cast<uint32_t>(count);
  return true;
}

int AudioEngine::getInstanceCount() { return static_cast<int>(idInfoMap.size()); }

void AudioEngine::setEnabled(bool isEnabled) {
  if (enabled == isEnabled) return;
  enabled = isEnabled;
  // Disabling ends all sounds for good; enabling again only allows new ones.
  if (!enabled) stopAll();
}

void AudioEngine::preload(const std::string& filePath, const std::function<void(bool)>& callback) {
  if (!enabled) {
    if (callback) callback(false);
    return;
  }
  lazyInit();
  if (impl == nullptr) return;
  if (!FileUtils::getInstance()->isFileExist(filePath)) {
    if (callback) callback(false);
    return;
  }
  impl->preload(filePath, callback);
}

void AudioEngine::addTask(const std::function<void()>& task) {
  lazyInit();
  if (impl != nullptr && threadPool != nullptr) threadPool->addTask(task);
}

void AudioEngine::onStarted(int audioID) {
  // From here on pause works on the instance, and its duration and time are taken from the back
  // end.
  if (AudioInstanceInfo* info = findInfo(audioID)) info->state = AudioInstanceState::Playing;
}

std::string AudioEngine::filePathOf(int audioID) {
  const AudioInstanceInfo* info = findInfo(audioID);
  // Returned by value, so the path stays usable after the record is removed; an unknown id gives
  // an empty string.
  return info == nullptr ? std::string() : info->filePath;
}

}  // namespace engine
