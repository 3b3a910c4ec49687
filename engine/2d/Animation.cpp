/*
 * Builds a frame animation's entry list and keeps the sum of the entries' units beside it, so that
 * the length of a pass is one multiplication. The factories hand a new object to an init method,
 * which either appends one-unit entries for sprite frames or replaces the whole list through
 * setFrames. The file and texture variants end in addSpriteFrame.
 */
#include "engine/2d/Animation.h"

#include <new>
#include <utility>

#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Autoreleased.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/Value.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

Animation* Animation::create() {
  return autoreleasedAfter(new (std::nothrow) Animation(), [](Animation* made) { return made->init(); });
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay,
                                             uint32_t loops) {
  return autoreleasedAfter(new (std::nothrow) Animation(),
                           [&](Animation* made) { return made->initWithSpriteFrames(frames, delay, loops); });
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops) {
  return autoreleasedAfter(new (std::nothrow) Animation(), [&](Animation* made) {
    return made->initWithAnimationFrames(frames, delayPerUnit, loops);
  });
}

bool Animation::init() {
  _loops = 1;
  _delayPerUnit = 0.0f;
  return true;
}

// Three frames with a delay of 0.2 give 3 units, so one pass lasts 0.6 seconds.
bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, uint32_t loops) {
  _delayPerUnit = delay;
  _loops = loops;
  for (SpriteFrame* frame : frames) addSpriteFrame(frame);
  return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                        uint32_t loops) {
  _delayPerUnit = delayPerUnit;
  _loops = loops;
  setFrames(frames);
  return true;
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
  // A null entry would only be a hole to trip over later.
  Vector<AnimationFrame*> kept;
  kept.reserve(frames.size());
  for (AnimationFrame* frame : frames) {
    if (frame != nullptr) kept.pushBack(frame);
  }
  // The new list is complete before the old one goes, so a caller may pass this animation's own
  // getFrames().
  _frames = std::move(kept);
  // Summed afresh over the kept entries: units 1, 2 and 0.5 give 3.5, which at 0.1 seconds per
  // unit is 0.35 seconds.
  _totalDelayUnits = 0.0f;
  for (AnimationFrame* frame : _frames) _totalDelayUnits += frame->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  _frames.pushBack(AnimationFrame::create(frame, 1.0f, ValueMapNull));
  // Must grow by the same units as the new entry, since getDuration reads the total and not the
  // entries.
  _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
  if (texture == nullptr) return;
  const Rect rect(Vec2::ZERO, texture->getContentSize());
  addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
  addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animation* Animation::clone() const {
  Animation* copy = create(_frames, _delayPerUnit, _loops);
  // create takes the entries, timing and loops but not the restore flag, so that one is carried
  // over separately.
  if (copy != nullptr) copy->setRestoreOriginalFrame(_restoreOriginalFrame);
  return copy;
}

}  // namespace engine
