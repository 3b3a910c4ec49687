// Moves its target along a cardinal spline through absolute control points:
// the progress is split evenly between the segments, and each segment runs
// from one point to the next with its neighbours shaping the bend. Movements
// other actions give the node meanwhile are added on top.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

class PointArray;

class CardinalSplineTo : public ActionInterval {
 public:
  static CardinalSplineTo* create(float duration, PointArray* points, float tension);

  CardinalSplineTo() = default;
  ~CardinalSplineTo() override;

  // A spline needs two points: fewer, or none, are refused with a line in the log.
  bool initWithDuration(float duration, PointArray* points, float tension);

  PointArray* getPoints() const { return _points; }
  float getTension() const { return _tension; }

  CardinalSplineTo* clone() const override;
  // The same spline through the points last first.
  CardinalSplineTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  // Places the target at the spline point and remembers where it put it.
  virtual void updatePosition(const Vec2& newPos);

 protected:
  PointArray* _points = nullptr;  // retained
  float _deltaT = 0.0f;
  float _tension = 0.0f;
  Vec2 _previousPosition;
  Vec2 _accumulatedDiff;
};

}  // namespace engine
