/*
 * Holds an entry's sprite frame by reference count and its units and user data by value; a null
 * sprite frame is accepted throughout.
 */
#include "engine/2d/AnimationFrame.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
  return autoreleasedAfter(new (std::nothrow) AnimationFrame(), [&](AnimationFrame* made) {
    return made->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
  });
}

AnimationFrame::~AnimationFrame() {
  if (_spriteFrame != nullptr) _spriteFrame->release();
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits,
                                         const ValueMap& userInfo) {
  setSpriteFrame(spriteFrame);
  _delayUnits = delayUnits;
  _userInfo = userInfo;
  return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
  // Retained before the old frame is released, so setting the frame already held cannot delete it.
  if (frame != nullptr) frame->retain();
  if (_spriteFrame != nullptr) _spriteFrame->release();
  _spriteFrame = frame;
}

AnimationFrame* AnimationFrame::clone() const {
  // An entry without a sprite frame clones to another without one, still keeping its units and
  // user data.
  return create(_spriteFrame != nullptr ? _spriteFrame->clone() : nullptr, _delayUnits, _userInfo);
}

}  // namespace engine
