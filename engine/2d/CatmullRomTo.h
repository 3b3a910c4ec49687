// A Catmull-Rom spline through absolute control points: a cardinal spline of tension 0.5.
#pragma once

#include "engine/2d/CardinalSplineTo.h"

namespace engine {

class CatmullRomTo : public CardinalSplineTo {
 public:
  static CatmullRomTo* create(float duration, PointArray* points);

  bool initWithDuration(float duration, PointArray* points);

  CatmullRomTo* clone() const override;
  CatmullRomTo* reverse() const override;
};

}  // namespace engine
