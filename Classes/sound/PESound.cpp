#include "sound/PESound.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

int32_t PESound::lastId = 0;
float PESound::backgroundMusicVolume = 1.0f;

namespace {

constexpr int32_t kFirstProjectId = 10000000;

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
  platform::copyFile(getResourcePath(), copy->getResourcePath());
  return copy;
}

void PESound::setInstanceVolume(PEInstance* instance, float volume) {
  if (bgm) {
    backgroundMusicVolume = volume;
    return;
  }
  _instanceVolumes[instance] = volume;
}

float PESound::getInstanceVolume(const PEInstance* instance) const {
  auto found = _instanceVolumes.find(instance);
  return found == _instanceVolumes.end() ? -1.0f : found->second;
}
