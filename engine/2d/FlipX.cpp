#include "engine/2d/FlipX.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"

namespace engine {

FlipX* FlipX::create(bool x) {
  return autoreleasedAfter(new (std::nothrow) FlipX(), [x](FlipX* made) { return made->initWithFlipX(x); });
}

bool FlipX::initWithFlipX(bool x) {
  _flipX = x;
  return true;
}

void FlipX::update(float t) {
  ActionInstant::update(t);
  // Only sprites flip; on any other node the action completes without effect.
  if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipX);
}

}  // namespace engine
