/*
 * Moves a node along a straight offset with a number of equal parabolic hops on top. Each update
 * computes the place from the start position and the time, so steps do not add up rounding errors
 * of the path.
 */
#include "engine/2d/JumpBy.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
  return autoreleasedAfter(new (std::nothrow) JumpBy(), [&](JumpBy* made) {
    return made->initWithDuration(duration, position, height, jumps);
  });
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
  if (jumps < 0) {
    log("JumpBy::initWithDuration error: Number of jumps must be >= 0");
    return false;
  }
  ActionInterval::initWithDuration(duration);
  _delta = position;
  _height = height;
  _jumps = jumps;
  return true;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _previousPosition = _startPosition = target->getPosition();
}

void JumpBy::update(float t) {
  if (_target == nullptr) return;
  const float frac = std::fmod(t * static_cast<float>(_jumps), 1.0f);
  // The hop is 0 at both ends and reaches _height at frac = 0.5: with 2 jumps, t = 0.25 is the
  // first peak. With 0 jumps only the straight movement remains.
  const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * t;
  const float x = _delta.x * t;
  // Whatever else moved the node since the last update shifts the start, so such movements add to
  // the jump.
  _startPosition += _target->getPosition() - _previousPosition;
  const Vec2 next = _startPosition + Vec2(x, y);
  _target->setPosition(next);
  _previousPosition = next;
}

}  // namespace engine
