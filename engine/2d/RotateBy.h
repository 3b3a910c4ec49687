// Turns its target by an angle over its duration.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec3.h"

namespace engine {

class RotateBy : public ActionInterval {
 public:
  // One angle turns both rotation skews alike.
  static RotateBy* create(float duration, float deltaAngle);
  static RotateBy* create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
  // Angles about the three axes.
  static RotateBy* create(float duration, const Vec3& deltaAngle3D);

  bool initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
  bool initWithDuration(float duration, const Vec3& deltaAngle3D);

  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool _is3D = false;
  Vec3 _deltaAngle;
  Vec3 _startAngle;
};

}  // namespace engine
