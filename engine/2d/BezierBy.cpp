/*
 * Moves a node along a cubic curve by adding an offset to a running start. startWithTarget()
 * records the node's position, and each update() evaluates both axes with bezierAt(), whose first
 * point is zero, then places the node.
 */
#include "engine/2d/BezierBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {
namespace {
float bezierAt(float a, float b, float c, float d, float t) {
  const float u = 1.0f - t;
  return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float t, const BezierConfig& c) {
  return autoreleasedAfter(new (std::nothrow) BezierBy(), [&](BezierBy* made) { return made->initWithDuration(t, c); });
}

bool BezierBy::initWithDuration(float t, const BezierConfig& c) {
  ActionInterval::initWithDuration(t);
  _config = c;
  return true;
}

// The way back starts at the old end, so the control points swap and shift: end (100,0) with
// controls (20,50), (80,50) gives end (-100,0) with controls (-20,50), (-80,50).
BezierBy* BezierBy::reverse() const {
  BezierConfig back;
  back.endPosition = -_config.endPosition;
  back.controlPoint1 = _config.controlPoint2 - _config.endPosition;
  back.controlPoint2 = _config.controlPoint1 - _config.endPosition;
  return create(_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float t) {
  if (_target == nullptr) return;
  const float x = bezierAt(0.0f, _config.controlPoint1.x, _config.controlPoint2.x, _config.endPosition.x, t);
  const float y = bezierAt(0.0f, _config.controlPoint1.y, _config.controlPoint2.y, _config.endPosition.y, t);
  // Movement by others since the last update shifts the start, so it is kept.
  _startPosition += _target->getPosition() - _previousPosition;
  const Vec2 next = _startPosition + Vec2(x, y);
  _target->setPosition(next);
  _previousPosition = next;
}

}  // namespace engine
