#include "engine/2d/AnimationCache.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

AnimationCache* sharedCache = nullptr;

// The entry of the map under key when it holds a value of that kind, else
// null. Property lists come from outside, so nothing is read as a kind it
// does not hold.
const Value* entryOfType(const ValueMap& map, const char* key, Value::Type type) {
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != type) return nullptr;
  return &found->second;
}

const ValueMap* mapEntry(const ValueMap& map, const char* key) {
  const Value* value = entryOfType(map, key, Value::Type::MAP);
  return value != nullptr ? &value->asValueMap() : nullptr;
}

const ValueVector* vectorEntry(const ValueMap& map, const char* key) {
  const Value* value = entryOfType(map, key, Value::Type::VECTOR);
  return value != nullptr ? &value->asValueVector() : nullptr;
}

// Scalars convert from numbers, booleans and strings alike; a missing key
// gives the null value, which converts to 0, false or "".
const Value& scalarEntry(const ValueMap& map, const char* key) {
  const auto found = map.find(key);
  if (found == map.end()) return Value::Null;
  switch (found->second.getType()) {
    case Value::Type::VECTOR:
    case Value::Type::MAP:
    case Value::Type::INT_KEY_MAP:
      return Value::Null;
    default:
      return found->second;
  }
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
  if (sharedCache == nullptr) {
    sharedCache = new (std::nothrow) AnimationCache();
    if (sharedCache != nullptr) sharedCache->init();
  }
  return sharedCache;
}

void AnimationCache::destroyInstance() {
  if (sharedCache == nullptr) return;
  AnimationCache* cache = sharedCache;
  sharedCache = nullptr;
  cache->release();
}

AnimationCache::~AnimationCache() {
  for (auto& [name, animation] : _animations) animation->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (animation == nullptr) return;
  animation->retain();
  removeAnimation(name);
  _animations[name] = animation;
}

void AnimationCache::removeAnimation(const std::string& name) {
  if (name.empty()) return;
  const auto found = _animations.find(name);
  if (found == _animations.end()) return;
  Animation* animation = found->second;
  _animations.erase(found);
  animation->release();
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
  const auto found = _animations.find(name);
  return found != _animations.end() ? found->second : nullptr;
}

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
  if (plist.empty()) {
    log("%s error:file name is empty!", "addAnimationsWithFile");
    return;
  }
  const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
  if (dictionary.empty()) log("AnimationCache::addAnimationsWithFile error:%s not exist!", plist.c_str());
  addAnimationsWithDictionary(dictionary, plist);
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
  const ValueMap* animations = mapEntry(dictionary, "animations");
  if (animations == nullptr) return;
  int format = 1;
  if (dictionary.count("properties") != 0) {
    const ValueMap* properties = mapEntry(dictionary, "properties");
    const ValueVector* sheets = properties != nullptr ? vectorEntry(*properties, "spritesheets") : nullptr;
    if (sheets == nullptr || properties->count("format") == 0) return;
    format = scalarEntry(*properties, "format").asInt();
    for (const Value& sheet : *sheets) {
      if (sheet.getType() != Value::Type::STRING) continue;
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
          FileUtils::getInstance()->fullPathNextToFile(sheet.asString(), plist));
    }
  }
  if (format == 1) {
    parseFormat1(*animations);
  } else if (format == 2) {
    parseFormat2(*animations);
  }
}

void AnimationCache::parseFormat1(const ValueMap& animations) {
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const auto& [name, description] : animations) {
    if (description.getType() != Value::Type::MAP) continue;
    const ValueMap& animation = description.asValueMap();
    const ValueVector* frameNames = vectorEntry(animation, "frames");
    if (frameNames == nullptr || frameNames->empty() || animation.count("delay") == 0) continue;
    const float delay = scalarEntry(animation, "delay").asFloat();
    Vector<AnimationFrame*> entries;
    for (const Value& frameName : *frameNames) {
      if (frameName.getType() != Value::Type::STRING) continue;
      SpriteFrame* frame = frames->getSpriteFrameByName(frameName.asString());
      if (frame == nullptr) continue;
      entries.pushBack(AnimationFrame::create(frame, 1.0f, ValueMapNull));
    }
    if (entries.empty()) continue;
    addAnimation(Animation::create(entries, delay, 1), name);
  }
}

void AnimationCache::parseFormat2(const ValueMap& animations) {
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const auto& [name, description] : animations) {
    if (description.getType() != Value::Type::MAP) continue;
    const ValueMap& animation = description.asValueMap();
    const ValueVector* entryList = vectorEntry(animation, "frames");
    if (entryList == nullptr || entryList->empty()) continue;
    Vector<AnimationFrame*> entries;
    for (const Value& entryValue : *entryList) {
      if (entryValue.getType() != Value::Type::MAP) continue;
      const ValueMap& entry = entryValue.asValueMap();
      SpriteFrame* frame = frames->getSpriteFrameByName(scalarEntry(entry, "spriteframe").asString());
      if (frame == nullptr) continue;
      const ValueMap* notification = mapEntry(entry, "notification");
      entries.pushBack(AnimationFrame::create(frame, scalarEntry(entry, "delayUnits").asFloat(),
                                         notification != nullptr ? *notification : ValueMapNull));
    }
    const float delayPerUnit = scalarEntry(animation, "delayPerUnit").asFloat();
    // A negative count from the file would wrap round to billions of passes.
    const int loops = animation.count("loops") != 0 ? std::max(0, scalarEntry(animation, "loops").asInt()) : 1;
    Animation* made = Animation::create(entries, delayPerUnit, static_cast<uint32_t>(loops));
    if (made == nullptr) continue;
    made->setRestoreOriginalFrame(scalarEntry(animation, "restoreOriginalFrame").asBool());
    addAnimation(made, name);
  }
}

}  // namespace engine
