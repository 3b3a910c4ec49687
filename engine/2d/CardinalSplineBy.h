// A cardinal spline through control points relative to where the target
// stands when the action starts.
#pragma once

#include "engine/2d/CardinalSplineTo.h"

namespace engine {

class CardinalSplineBy : public CardinalSplineTo {
 public:
  static CardinalSplineBy* create(float duration, PointArray* points, float tension);

  CardinalSplineBy* clone() const override;
  // The relative path from the end back to the start.
  CardinalSplineBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void updatePosition(const Vec2& newPos) override;

 protected:
  // The relative points of the way back along the same path.
  PointArray* reversedPath() const;

  Vec2 _startPosition;
};

}  // namespace engine
