// An ordered list of control points for the spline actions and the draw
// node's splines, and the point of one cardinal spline segment.
#pragma once

#include <sys/types.h>

#include <utility>
#include <vector>

#include "engine/base/Clonable.h"
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class PointArray : public Ref, public Clonable {
 public:
  // Room reserved for capacity points; autoreleased.
  static PointArray* create(ssize_t capacity);

  PointArray() = default;
  ~PointArray() override = default;

  bool initWithCapacity(ssize_t capacity);

  void addControlPoint(const Vec2& point);
  // Before the point at index, 0 … count; a larger index is ignored.
  void insertControlPoint(const Vec2& point, ssize_t index);
  // The index is clamped to the points there are, so a spline's neighbours
  // beyond either end are its end points. Throws std::out_of_range when empty.
  const Vec2& getControlPointAtIndex(ssize_t index) const;
  // Throws std::out_of_range for an index at or past the count.
  void replaceControlPoint(const Vec2& point, ssize_t index);
  // An index at or past the count is ignored.
  void removeControlPointAtIndex(ssize_t index);
  ssize_t count() const { return static_cast<ssize_t>(_controlPoints.size()); }

  // A new autoreleased array with the points last first; this one is unchanged.
  PointArray* reverse() const;
  void reverseInline();

  const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }
  void setControlPoints(std::vector<Vec2> controlPoints) { _controlPoints = std::move(controlPoints); }

  PointArray* clone() const override;

 private:
  std::vector<Vec2> _controlPoints;
};

// The point at t (0 … 1) of the cardinal spline segment from p1 to p2, with
// p0 and p3 its neighbours. Tension 0.5 gives the Catmull-Rom spline.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

}  // namespace engine
