/*
 * Turns a relative jump into one that ends at a fixed point: initialisation only stores that
 * point, and the distance is worked out when a target is known.
 */
#include "engine/2d/JumpTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Log.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  return autoreleasedAfter(new (std::nothrow) JumpTo(), [&](JumpTo* made) {
    return made->initWithDuration(duration, position, height, jumps);
  });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
  if (jumps < 0) {
    log("JumpTo::initWithDuration error:Number of jumps must be >= 0");
    return false;
  }
  ActionInterval::initWithDuration(duration);
  _endPosition = position;
  _height = height;
  _jumps = jumps;
  return true;
}

JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  // From a start of (10, 0) to an end of (50, 20) this gives (40, 20).
  _delta = _endPosition - _startPosition;
}

}  // namespace engine
