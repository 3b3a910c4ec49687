/*
 * Stores animations by name, holding one reference for each stored name, and fills the store from
 * property lists. A file is loaded into a dictionary, the list reader turns that into plain
 * descriptions, the sprite sheets it names are loaded, and each description then becomes an
 * animation whose frames are looked up by name in the sprite frame cache. The result goes through
 * addAnimation, as one added by hand does.
 */
#include "engine/2d/AnimationCache.h"

#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/AnimationListReader.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

AnimationCache* sharedCache = nullptr;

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
  // Cleared before the release, so a getInstance call made while the old cache is being destroyed
  // makes a new one instead of returning the dying one.
  sharedCache = nullptr;
  cache->release();
}

AnimationCache::~AnimationCache() {
  for (auto& [name, animation] : _animations) animation->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (animation == nullptr) return;
  // Retained before the name is cleared: when the same animation is stored again under its name,
  // the removal could otherwise drop its last reference.
  animation->retain();
  removeAnimation(name);
  _animations[name] = animation;
}

void AnimationCache::removeAnimation(const std::string& name) {
  if (name.empty()) return;
  const auto found = _animations.find(name);
  if (found == _animations.end()) return;
  // Copied out first, because erase destroys the map's element; the map no longer holds the
  // pointer when the release may delete the animation.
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
  // Only logged: the call below still runs, but an empty dictionary has no "animations" entry, so
  // nothing is added.
  if (dictionary.empty()) log("AnimationCache::addAnimationsWithFile error:%s not exist!", plist.c_str());
  addAnimationsWithDictionary(dictionary, plist);
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
  const AnimationListReader::Contents contents = AnimationListReader::read(dictionary);
  if (!contents.readable) return;
  // The sheets come first because addDescribed finds frames by name and leaves out those not yet
  // in the sprite frame cache.
  for (const std::string& sheet : contents.spriteSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        FileUtils::getInstance()->fullPathNextToFile(sheet, plist));
  }
  // Format 1 drops an animation none of whose frames is known; format 2 keeps it empty.
  for (const AnimationListReader::Description& description : contents.animations) {
    addDescribed(description, contents.format == 2);
  }
}

void AnimationCache::parseFormat1(const ValueMap& animations) {
  for (const auto& description : AnimationListReader::readFormat1(animations))
    addDescribed(description, false);
}

void AnimationCache::parseFormat2(const ValueMap& animations) {
  for (const auto& description : AnimationListReader::readFormat2(animations))
    addDescribed(description, true);
}

void AnimationCache::addDescribed(const AnimationListReader::Description& description, bool keepEmpty) {
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  Vector<AnimationFrame*> entries;
  for (const AnimationListReader::Entry& entry : description.entries) {
    SpriteFrame* frame = frames->getSpriteFrameByName(entry.spriteFrame);
    // An unknown frame takes its units with it: of three one-unit entries at 0.1 seconds, one
    // unknown leaves a pass of 0.2 seconds instead of 0.3.
    if (frame != nullptr) entries.pushBack(AnimationFrame::create(frame, entry.delayUnits, entry.userInfo));
  }
  if (entries.empty() && !keepEmpty) return;
  Animation* made = Animation::create(entries, description.delayPerUnit, description.loops);
  if (made == nullptr) return;
  made->setRestoreOriginalFrame(description.restoreOriginalFrame);
  addAnimation(made, description.name);
}

}  // namespace engine
