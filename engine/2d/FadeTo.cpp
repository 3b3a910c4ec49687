/*
 * Moves a target's opacity in a straight line from its value at the start to a chosen end value.
 */
#include "engine/2d/FadeTo.h"

#include <new>

#include "engine/2d/ActionByte.h"
#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return autoreleasedAfter(new (std::nothrow) FadeTo(),
                           [&](FadeTo* made) { return made->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
  ActionInterval::initWithDuration(duration);
  _toOpacity = opacity;
  return true;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Sampled here, not at creation, so earlier actions may change the opacity first.
  if (target != nullptr) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
  if (_target == nullptr) return;
  const float from = _fromOpacity;
  // From 200 to 100 at t 0.25 gives 200 - 100 * 0.25 = 175.
  _target->setOpacity(lowByteOfTruncated(from + (static_cast<float>(_toOpacity) - from) * t));
}

}  // namespace engine
