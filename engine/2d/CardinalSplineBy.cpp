/*
 * Runs a spline whose points are offsets from the target's position at the start. The base class
 * computes a point and hands it to updatePosition, which shifts it by the position captured in
 * startWithTarget, so the action must be started before it is updated. Reversing rebuilds the
 * offsets through reversedPath.
 */
#include "engine/2d/CardinalSplineBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"
#include "engine/2d/PointArray.h"

namespace engine {

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
  return autoreleasedAfter(new (std::nothrow) CardinalSplineBy(), [&](CardinalSplineBy* made) {
    return made->initWithDuration(duration, points, tension);
  });
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(_duration, _points->clone(), _tension); }

CardinalSplineBy* CardinalSplineBy::reverse() const { return create(_duration, reversedPath(), _tension); }

// Offsets 0, 10, 30 on one axis become steps 0, 10, 20, then 20, 10, 0 once reversed, and finally
// 0, -20, -30: the way back seen from the end.
PointArray* CardinalSplineBy::reversedPath() const {
  // First the steps between neighbouring points, after the first point.
  PointArray* copy = _points->clone();
  Vec2 p = copy->getControlPointAtIndex(0);
  for (ssize_t i = 1; i < copy->count(); ++i) {
    const Vec2 current = copy->getControlPointAtIndex(i);
    copy->replaceControlPoint(current - p, i);
    p = current;
  }
  // Then the steps walked backwards, negated and summed from the far end.
  PointArray* reversed = copy->reverse();
  p = reversed->getControlPointAtIndex(reversed->count() - 1);
  reversed->removeControlPointAtIndex(reversed->count() - 1);
  reversed->insertControlPoint(-p, 0);
  for (ssize_t i = 1; i < reversed->count(); ++i) {
    const Vec2 current = p - reversed->getControlPointAtIndex(i);
    reversed->replaceControlPoint(current, i);
    p = current;
  }
  return reversed;
}

void CardinalSplineBy::startWithTarget(Node* target) {
  CardinalSplineTo::startWithTarget(target);
  _startPosition = target->getPosition();
}

void CardinalSplineBy::updatePosition(const Vec2& newPos) {
  const Vec2 p = newPos + _startPosition;
  _target->setPosition(p);
  // Stored with the start position included, because update subtracts it from getPosition to
  // detect outside movement.
  _previousPosition = p;
}

}  // namespace engine
