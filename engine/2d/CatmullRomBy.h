// A Catmull-Rom spline through control points relative to the target's start.
#pragma once

#include "engine/2d/CardinalSplineBy.h"

namespace engine {

class CatmullRomBy : public CardinalSplineBy {
 public:
  static CatmullRomBy* create(float duration, PointArray* points);

  bool initWithDuration(float duration, PointArray* points);

  CatmullRomBy* clone() const override;
  CatmullRomBy* reverse() const override;
};

}  // namespace engine
