#include "sound/PESound.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

int32_t PESound::lastId = 0;

namespace {

constexpr int32_t kFirstProjectId = 10000000;
// More plays of one effect at once would only pile up noise and audio voices.
constexpr size_t kMaxEffectPlays = 100;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PESound::Clock& playClock() {
  static PESound::Clock current = steadySeconds;
  return current;
}

bool fileExists(const std::string& path) {
  return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

}  // namespace

PESound* PESound::create(const std::string& folder, int32_t id, const std::string& name, bool autorelease) {
  auto* sound = new PESound(folder, id, name);
  if (autorelease) sound->autorelease();
  return sound;
}

PESound::PESound(const std::string& folder, int32_t id, const std::string& name)
    : _folder(folder),
      _id(id),
      _recordingPath(folder + "/voice.m4a"),
      _editedPath(folder + "/voice_edited.m4a"),
      _metadataPath(folder + "/voice.json") {
  setName(name);
  lastId = std::max(lastId, id);
}

std::string PESound::defaultName(int32_t id) {
  std::string name = tr("Sound");
  if (id > kFirstProjectId) name += std::to_string(id - kFirstProjectId);
  return name;
}

std::string PESound::getResourcePath() const {
  return _resource.empty() ? "" : _folder + "/resource" + getFileExtension(_resource);
}

bool PESound::hasPlayableFile() const {
  return fileExists(_editedPath) || fileExists(getResourcePath()) || fileExists(_recordingPath);
}

std::string PESound::getPlayablePath() const {
  if (fileExists(_editedPath)) return _editedPath;
  if (fileExists(getResourcePath())) return getResourcePath();
  return _recordingPath;
}

void PESound::installResource(const std::string& resource, bool force) {
  // Names come from project files: only names inside the bundle's folder count.
  if (!resource.empty() && !isRelativePathInside(resource)) {
    PELog("PESound: resource name refused: %s", resource.c_str());
    return;
  }
  _resource = resource;
  if (_resource.empty() || (!force && hasPlayableFile())) return;
  platform::createDirectories(_folder);
  platform::copyResourceFile(_resource, getResourcePath(), false);
}

PESound* PESound::duplicate() const {
  const int32_t id = ++lastId;
  PESound* copy = create(getDirectoryName(_folder) + "/" + std::to_string(id), id, _name, true);
  platform::createDirectories(copy->_folder);
  platform::copyFile(_recordingPath, copy->_recordingPath);
  platform::copyFile(_editedPath, copy->_editedPath);
  copy->_resource = _resource;
  copy->_playDuration = _playDuration;
  platform::copyFile(getResourcePath(), copy->getResourcePath());
  return copy;
}

void PESound::setClock(Clock source) { playClock() = source ? std::move(source) : steadySeconds; }

float PESound::getPlayDuration() const { return hasPlayableFile() ? _playDuration : 0.0f; }

void PESound::play(PEInstance* instance, float volume) {
  if (!hasPlayableFile()) return;
  const std::string path = getPlayablePath();
  if (bgm) {
    _musicId = PEAudio::playMusic(path, loop, volume);
    return;
  }
  const double now = playClock()();
  while (!_effectPlays.empty() && _effectPlays.front().endTime <= now) _effectPlays.pop_front();
  if (_effectPlays.size() >= kMaxEffectPlays) return;
  const int id = PEAudio::playEffect(path, false, volume);
  _effectPlays.push_back({id, now + getPlayDuration(), instance});
}

void PESound::setVolume(PEInstance* instance, float volume) {
  if (bgm) {
    if (_musicId >= 0) PEAudio::setMusicVolume(_musicId, volume);
    return;
  }
  for (const EffectPlay& effect : _effectPlays) {
    if (instance == nullptr || effect.instance == instance) PEAudio::setEffectVolume(effect.id, volume);
  }
}

void PESound::stop() {
  if (bgm) {
    if (_musicId >= 0) PEAudio::stopMusic(_musicId);
    _musicId = -1;
    return;
  }
  for (const EffectPlay& effect : _effectPlays) PEAudio::stopEffect(effect.id);
  _effectPlays.clear();
}
