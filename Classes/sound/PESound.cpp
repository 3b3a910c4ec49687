#include "sound/PESound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "bridge/PEVoiceBridge.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "sound/PEAudio.h"
#include "sound/PESoundSideFile.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"
#include "utils/PESpriteUtils.h"
#include "utils/PEStringUtils.h"

std::atomic<int32_t> PESound::lastId{0};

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

// The voice is "voice.m4a", or a file named "voice" with another extension
// (an imported mp3, wav, ...); the side file never counts.
std::string findVoice(const std::string& folder) {
  const std::string standard = folder + "/voice.m4a";
  if (fileExists(standard)) return standard;
  for (const std::string& entry : platform::listDirectory(folder)) {
    const std::string extension = getFileExtension(entry);
    if (extension == ".json") continue;
    if (entry.size() == extension.size() + 5 && entry.compare(0, 5, "voice") == 0) return folder + "/" + entry;
  }
  return standard;
}

// Bundle sounds lie in the folder the installation's own files come from.
const std::string kResourceFolder = "custom/";

// The bundle side file of a bundle sound: "custom/a/b.json" for "a/b.m4a".
std::string sideFileResourceOf(const std::string& name) {
  const std::string extension = getFileExtension(name);
  return kResourceFolder + name.substr(0, name.size() - extension.size()) + ".json";
}

float durationOf(const std::string& path) { return fileExists(path) ? getSoundDuration(path) : 0.0f; }

}  // namespace

PESound* PESound::create(const std::string& folder, int32_t id, const std::string& name, bool autorelease) {
  auto* sound = new PESound(folder, id, name);
  if (autorelease) sound->autorelease();
  return sound;
}

PESound* PESound::createNew(const std::string& folderPrefix) {
  const int32_t id = ++lastId;
  return create(folderPrefix + std::to_string(id), id, "", true);
}

PESound::PESound(const std::string& folder, int32_t id, const std::string& name)
    : _folder(folder),
      _id(id),
      _recordingPath(findVoice(folder)),
      _editedPath(folder + "/voice_edited.m4a"),
      _metadataPath(folder + "/voice.json") {
  setName(name);
  raiseLastId(id);
}

PESound::~PESound() { unload(); }

void PESound::raiseLastId(int32_t id) {
  int32_t seen = lastId.load();
  while (seen < id && !lastId.compare_exchange_weak(seen, id)) {
  }
}

std::string PESound::formatDuration(float seconds) {
  // Far beyond any recording, and small enough for whole numbers of hundredths.
  const float x = seconds > 0.0f ? std::min(seconds, 1.0e7f) : 0.0f;
  const long long whole = static_cast<long long>(x);
  char text[64];
  // The hundredths follow a point, not a third colon: "00:00:40" reads as
  // forty seconds where 0.4 s is meant.
  std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", whole / 60, whole % 60,
                static_cast<long long>(x * 100.0f) % 100);
  // The field holds eight characters; longer texts are cut.
  return std::string(text).substr(0, 8);
}

std::string PESound::defaultName(int32_t id) {
  std::string name = tr("Sound");
  if (id > kFirstProjectId) name += std::to_string(id - kFirstProjectId);
  return name;
}

engine::Node* PESound::getIcon(const engine::Size& size) const {
  if (!hasPlayableFile()) {
    engine::Sprite* blank = engine::Sprite::create();
    blank->setTextureRect(engine::Rect(0, 0, size.width - 2, size.height - 2));
    blank->setColor(engine::Color3B::WHITE);
    return blank;
  }
  engine::Sprite* icon = createSprite(bgm ? "program_icon_bgm.png" : "program_icon_se.png");
  const engine::Size iconSize = icon->getContentSize();
  if (bgm && loop) {
    engine::Sprite* badge = createSprite("program_icon_loop.png");
    const engine::Size badgeSize = badge->getContentSize();
    badge->setPosition(engine::Vec2(iconSize.width - badgeSize.width / 2, badgeSize.height / 2));
    icon->addChild(badge);
  }
  if (iconSize.width > 0 && iconSize.height > 0)
    icon->setScale(std::min(size.width / iconSize.width, size.height / iconSize.height));
  return icon;
}

bool PESound::hasPlayableFile() const {
  return fileExists(_editedPath) || fileExists(getResourcePath()) || fileExists(_recordingPath);
}

std::string PESound::getPlayablePath() const {
  if (fileExists(_editedPath)) return _editedPath;
  if (fileExists(getResourcePath())) return getResourcePath();
  return _recordingPath;
}

void PESound::applyResourceName(const std::string& name) {
  // Names come from project files: only names inside the bundle's folder count.
  if (!name.empty() && !isRelativePathInside(name)) PELog("PESound: resource name refused: %s", name.c_str());
  _resource = isRelativePathInside(name) ? name : "";
  _resourcePath = _resource.empty() ? "" : platform::getCachesPath(kResourceFolder + _resource);

  std::string text;
  if (fileExists(_metadataPath)) {
    text = engine::FileUtils::getInstance()->getStringFromFile(_metadataPath);
  } else if (_resource.empty()) {
    return;
  } else {
    text = "{}";
    // The bundle's side file is looked up in the bundle it is copied from, as
    // the sound itself is: the engine's search paths may name other folders.
    platform::createDirectories(_folder);
    if (platform::copyResourceFile(sideFileResourceOf(_resource), _metadataPath, false)) {
      text = engine::FileUtils::getInstance()->getStringFromFile(_metadataPath);
    }
  }
  picojson::object side = readSoundSideFile(text).object;
  // A name recorded once stays, also when it differs from the new one.
  const auto recorded = side.find("resource");
  if (recorded != side.end() && recorded->second.is<std::string>()) return;
  side["resource"] = picojson::value(_resource);
  platform::createDirectories(_folder);
  platform::writeFile(_metadataPath, picojson::value(side).serialize());
}

void PESound::setResource(const std::string& name, bool force) {
  applyResourceName(name);
  if (_resource.empty() || (!force && hasPlayableFile())) return;
  platform::createDirectories(_folder);
  platform::createDirectories(getDirectoryName(_resourcePath));
  platform::copyResourceFile(kResourceFolder + _resource, _resourcePath, false);
  platform::copyResourceFile(sideFileResourceOf(_resource), _metadataPath, false);
}

PESound* PESound::duplicate() const {
  PESound* copy = createNew(getDirectoryName(_folder) + "/");
  copy->setName(_name);
  platform::createDirectories(copy->_folder);
  // A copy cut short never stands under a file's own name.
  for (const auto& [from, to] : {std::pair{&_recordingPath, &copy->_recordingPath},
                                 std::pair{&_editedPath, &copy->_editedPath},
                                 std::pair{&_metadataPath, &copy->_metadataPath}}) {
    if (fileExists(*from)) platform::copyFileAtomically(*from, *to);
  }
  // The bundle copy in the caches folder is shared by every sound of that name.
  copy->_resource = _resource;
  copy->_resourcePath = _resourcePath;
  copy->trimStart = trimStart;
  copy->trimEnd = trimEnd;
  return copy;
}

void PESound::preload() {
  if (_preloaded) return;
  const std::string path = getPlayablePath();
  if (bgm) {
    PEAudio::preloadMusic(path);
  } else {
    PEAudio::preloadEffect(path);
  }
  _preloaded = true;
  ++_preloadCount;
}

void PESound::unload() {
  if (!_preloaded) return;
  const std::string path = getPlayablePath();
  if (bgm) {
    PEAudio::uncacheMusic(path);
  } else {
    PEAudio::uncacheEffect(path);
  }
  _preloaded = false;
  _effectPlays.clear();
}

bool PESound::importFile(const std::string& path) {
  unload();
  _durationKnown = false;
  platform::createDirectories(_folder);
  std::string extension = getFileExtension(path);
  if (extension.empty()) extension = ".m4a";
  toLowerCase(extension);
  // Only the suffix changes: a folder name may hold the old extension too.
  const std::string oldVoice = _recordingPath;
  const std::string oldExtension = getFileExtension(oldVoice);
  const std::string newVoice = oldVoice.substr(0, oldVoice.size() - oldExtension.size()) + extension;
  // The old voice stays until the new one is complete: a failed copy keeps it.
  if (!platform::copyFileAtomically(path, newVoice)) {
    PELog("PESound: import of %s failed", path.c_str());
    return false;
  }
  if (oldVoice != newVoice) platform::removeFile(oldVoice);
  _recordingPath = newVoice;
  discardEdits();
  return true;
}

void PESound::discardEdits() {
  platform::removeFile(_editedPath);
  trimStart = 0;
  trimEnd = -1.0f;
  _playableDurationKnown = false;
}

void PESound::adoptEditedFile() {
  if (fileExists(_recordingPath) || !fileExists(_editedPath)) return;
  unload();
  _durationKnown = false;
  platform::moveFile(_editedPath, _recordingPath);
  platform::removeFile(_metadataPath);
  getDuration();
  trimStart = 0;
  trimEnd = 0;
}

void PESound::deleteFiles() {
  for (const std::string& path : {_metadataPath, _editedPath, _recordingPath}) {
    if (fileExists(path)) platform::removeFile(path);
  }
  if (platform::isDirectory(_folder) && platform::listDirectory(_folder).empty()) platform::removeFile(_folder);
  unload();
  _durationKnown = false;
}

std::string PESound::getSideFileResource() const {
  if (!fileExists(_metadataPath)) return "";
  return readSoundSideFile(engine::FileUtils::getInstance()->getStringFromFile(_metadataPath)).resource;
}

void PESound::materializeResource() {
  if (fileExists(_recordingPath)) return;
  const std::string resource = getSideFileResource();
  if (!resource.empty()) platform::copyResourceFile(kResourceFolder + resource, _recordingPath, false);
}

float PESound::getDuration() {
  if (!_durationKnown) {
    _duration = fileExists(_recordingPath) ? durationOf(_recordingPath) : durationOf(getResourcePath());
    _durationKnown = true;
  }
  return _duration;
}

float PESound::getPlayableDuration() {
  if (!_playableDurationKnown) {
    _playableDuration = fileExists(_editedPath) ? durationOf(_editedPath) : getDuration();
    _playableDurationKnown = true;
  }
  return _playableDuration;
}

void PESound::setClock(Clock source) { playClock() = source ? std::move(source) : steadySeconds; }

void PESound::play(PEInstance* instance, float volume) {
  // A sound without a file still asks the facade, which answers -1: the play
  // is recorded, and an effect's counts toward the limit for its zero length.
  const std::string path = getPlayablePath();
  if (bgm) {
    _musicId = PEAudio::playMusic(path, loop, volume);
    return;
  }
  const double now = playClock()();
  while (!_effectPlays.empty() && _effectPlays.front().endTime <= now) _effectPlays.pop_front();
  if (_effectPlays.size() >= kMaxEffectPlays) return;
  const int id = PEAudio::playEffect(path, false, volume);
  if (!_effectPlays.empty() && _effectPlays.back().id == id && id != -1) return;
  _effectPlays.push_back({id, now + getDuration(), instance});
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
