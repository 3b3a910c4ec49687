#include "engine/2d/FlipY.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"

namespace engine {

FlipY* FlipY::create(bool y) {
  return autoreleasedAfter(new (std::nothrow) FlipY(), [y](FlipY* made) { return made->initWithFlipY(y); });
}

bool FlipY::initWithFlipY(bool y) {
  _flipY = y;
  return true;
}

void FlipY::update(float t) {
  ActionInstant::update(t);
  // Only sprites flip; on any other node the action completes without effect.
  if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipY);
}

}  // namespace engine
