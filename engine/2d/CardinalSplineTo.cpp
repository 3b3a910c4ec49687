/*
 * Turns progress from 0 to 1 into a point on a spline and moves the target there. initWithDuration
 * takes hold of the points, startWithTarget derives the progress per segment from their count, and
 * update picks the segment and evaluates it. The node is placed through the virtual
 * updatePosition, so a subclass can shift the result without repeating the segment arithmetic.
 */
#include "engine/2d/CardinalSplineTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"
#include "engine/2d/PointArray.h"
#include "engine/base/Log.h"

namespace engine {

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
  return autoreleasedAfter(new (std::nothrow) CardinalSplineTo(), [&](CardinalSplineTo* made) {
    return made->initWithDuration(duration, points, tension);
  });
}

CardinalSplineTo::~CardinalSplineTo() {
  if (_points != nullptr) _points->release();
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
  // One point would give an infinite segment length and positions that are
  // not numbers; none would leave nothing to follow.
  if (points == nullptr || points->count() < 2) {
    log("CardinalSplineTo::initWithDuration error: a spline needs at least two control points");
    return false;
  }
  if (!ActionInterval::initWithDuration(duration)) return false;
  // Retaining before releasing keeps the array alive when the same one is passed in again.
  points->retain();
  if (_points != nullptr) _points->release();
  _points = points;
  _tension = tension;
  return true;
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(_duration, _points->clone(), _tension); }

CardinalSplineTo* CardinalSplineTo::reverse() const {
  return create(_duration, _points->reverse(), _tension);
}

void CardinalSplineTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The share of progress per segment: five points make four segments of 0.25 each.
  _deltaT = 1.0f / static_cast<float>(_points->count() - 1);
  _previousPosition = target->getPosition();
  _accumulatedDiff = Vec2::ZERO;
}

void CardinalSplineTo::update(float t) {
  // Points removed from the array after creation leave no spline to follow.
  if (_points->count() < 2) return;
  ssize_t p = 0;
  float lt = 0.0f;
  if (t == 1.0f) {
    p = _points->count() - 1;
    lt = 1.0f;
  } else {
    // With five points and t = 0.6, p is 2 and lt is (0.6 - 0.5) / 0.25 = 0.4 of the way to point
    // 3.
    p = static_cast<ssize_t>(t / _deltaT);
    lt = (t - _deltaT * static_cast<float>(p)) / _deltaT;
  }
  // The first segment asks for index -1 and the end for indices past the last, so this relies on
  // the array answering for them.
  Vec2 newPos = cardinalSplineAt(_points->getControlPointAtIndex(p - 1), _points->getControlPointAtIndex(p),
                                 _points->getControlPointAtIndex(p + 1),
                                 _points->getControlPointAtIndex(p + 2), _tension, lt);
  // Another mover shifted the node since the last frame: carry its offsets.
  const Vec2 diff = _target->getPosition() - _previousPosition;
  if (diff.x != 0.0f || diff.y != 0.0f) {
    _accumulatedDiff = _accumulatedDiff + diff;
    newPos = newPos + _accumulatedDiff;
  }
  updatePosition(newPos);
}

void CardinalSplineTo::updatePosition(const Vec2& newPos) {
  _target->setPosition(newPos);
  _previousPosition = newPos;
}

}  // namespace engine
