/*
 * Keeps spline control points in a vector and blends four neighbouring points into one point of a
 * curve. Copies and reversals fill a new array, so the source keeps its points.
 */
#include "engine/2d/PointArray.h"

#include <algorithm>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

PointArray* PointArray::create(ssize_t capacity) {
  return autoreleasedAfter(new (std::nothrow) PointArray(),
                           [capacity](PointArray* made) { return made->initWithCapacity(capacity); });
}

bool PointArray::initWithCapacity(ssize_t capacity) {
  if (capacity > 0) _controlPoints.reserve(static_cast<size_t>(capacity));
  return true;
}

void PointArray::addControlPoint(const Vec2& point) { _controlPoints.push_back(point); }

void PointArray::insertControlPoint(const Vec2& point, ssize_t index) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > count()) return;
  _controlPoints.insert(_controlPoints.begin() + index, point);
}

const Vec2& PointArray::getControlPointAtIndex(ssize_t index) const {
  // With four points, −1 becomes 0 and 7 becomes 3. In an empty array the result is 0, on which
  // at() throws.
  const ssize_t clamped = std::min(count() - 1, std::max(index, ssize_t{0}));
  return _controlPoints.at(static_cast<size_t>(std::max(clamped, ssize_t{0})));
}

void PointArray::replaceControlPoint(const Vec2& point, ssize_t index) {
  // A negative index turns into a huge unsigned value, so at() throws for it too.
  _controlPoints.at(static_cast<size_t>(index)) = point;
}

void PointArray::removeControlPointAtIndex(ssize_t index) {
  if (index < 0 || index >= count()) return;
  _controlPoints.erase(_controlPoints.begin() + index);
}

PointArray* PointArray::reverse() const {
  PointArray* reversed = create(0);
  if (reversed != nullptr) reversed->setControlPoints({_controlPoints.rbegin(), _controlPoints.rend()});
  return reversed;
}

void PointArray::reverseInline() { std::reverse(_controlPoints.begin(), _controlPoints.end()); }

PointArray* PointArray::clone() const {
  PointArray* copy = create(0);
  if (copy != nullptr) copy->setControlPoints(_controlPoints);
  return copy;
}

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                      float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Scales the pull of the neighbours; at tension 1 it is 0 and the curve is the straight line
  // from p1 to p2.
  const float s = (1.0f - tension) * 0.5f;
  // The four weights sum to 1. At t = 0 only b2 is left and at t = 1 only b3, so segments meet at
  // the control points. At tension 0 and t = 0.5 they are −0.0625, 0.5625, 0.5625 and −0.0625.
  const float b1 = s * ((2.0f * t2 - t3) - t);
  const float b2 = s * (t2 - t3) + (2.0f * t3 - 3.0f * t2 + 1.0f);
  const float b3 = s * ((t3 - 2.0f * t2) + t) + (3.0f * t2 - 2.0f * t3);
  const float b4 = s * (t3 - t2);
  return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

}  // namespace engine
