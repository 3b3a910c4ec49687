// The cache's instance, look-ups and removals. Reading sheets is in
// SpriteFrameCacheLoading.cpp.
#include "engine/2d/SpriteFrameCache.h"

#include <new>

#include "engine/2d/SpriteFrame.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

SpriteFrameCache* s_instance = nullptr;

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  if (s_instance == nullptr) {
    s_instance = new (std::nothrow) SpriteFrameCache();
    if (s_instance != nullptr) s_instance->init();
  }
  return s_instance;
}

void SpriteFrameCache::destroyInstance() {
  if (s_instance == nullptr) return;
  // Drops the reference the instance was created with. Clearing the pointer lets the next
  // getInstance build a new, empty cache.
  s_instance->release();
  s_instance = nullptr;
}

bool SpriteFrameCache::init() {
  _aliases.max_load_factor(1.0f);
  // With a load factor of 1, room for 20 means 20 aliases fit without rehashing.
  _aliases.reserve(20);
  _store.reserveFrames(20);
  _store.clear();
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
  // A frame added singly belongs to no file, so it is filed under a fixed key in place of a sheet
  // name.
  _store.insertFrame(kSingleFrameKey, frameName, frame);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheet) const {
  return _store.isLoaded(sheet);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
  // A real frame name wins over an alias spelled the same. An alias is followed one step only: its
  // target is looked up as a frame name, not as another alias.
  if (SpriteFrame* frame = _store.findFrame(name)) return frame;
  auto alias = _aliases.find(name);
  if (alias == _aliases.end()) return nullptr;
  const std::string frameName = alias->second.asString();
  return frameName.empty() ? nullptr : _store.findFrame(frameName);
}

void SpriteFrameCache::removeSpriteFrames() {
  // The other removals leave _aliases alone, so an alias may outlive its frame; looking it up then
  // gives null until a frame of that name is back.
  _aliases.clear();
  _store.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // Names are gathered first and erased after the loop, since erasing would disturb the map being
  // walked.
  std::vector<std::string> unused;
  for (const auto& [name, frame] : _store.frames()) {
    // A count of 1 is the cache's own reference. The cap insets must be dropped now, while the
    // frame still exists.
    if (frame->getReferenceCount() != 1) continue;
    unused.push_back(name);
    // A frame whose texture cannot be had has no insets to drop.
    Texture2D* texture = frame->getTexture();
    if (texture != nullptr) texture->removeSpriteFrameCapInset(frame);
  }
  if (!unused.empty()) _store.eraseFrames(unused);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  if (name.empty()) return;
  _store.eraseFrame(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
  // Nothing can go from a store without frames and without this sheet's names,
  // so the sheet's file is not read and parsed for nothing.
  if (_store.frames().empty() && !_store.hasSheetIndex(sheet)) return;
  FileUtils* files = FileUtils::getInstance();
  ValueMap dictionary = files->getValueMapFromFile(files->fullPathForFilename(sheet));
  if (dictionary.empty()) return;
  removeSpriteFramesFromDictionary(dictionary);
  _store.eraseSheetIndex(sheet);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
  ValueMap dictionary = FileUtils::getInstance()->getValueMapFromData(plistContent.data(),
                                                                      static_cast<int>(plistContent.size()));
  if (dictionary.empty()) return;
  removeSpriteFramesFromDictionary(dictionary);
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(ValueMap& dictionary) {
  // Frames go by the names the dictionary lists, whichever sheet brought them in.
  auto frames = dictionary.find("frames");
  if (frames == dictionary.end() || frames->second.getType() != Value::Type::MAP) return;
  std::vector<std::string> names;
  for (const auto& entry : frames->second.asValueMap()) {
    if (_store.findFrame(entry.first) != nullptr) names.push_back(entry.first);
  }
  _store.eraseFrames(names);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
  std::vector<std::string> names;
  for (const auto& [name, frame] : _store.frames()) {
    // For a frame that knows only its file, getTexture asks the texture cache, which may load the
    // image just for this comparison.
    if (frame->getTexture() == texture) names.push_back(name);
  }
  _store.eraseFrames(names);
}

}  // namespace engine
