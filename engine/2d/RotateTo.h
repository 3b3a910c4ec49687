// Turns its target to an angle over its duration, the shorter way round.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec3.h"

namespace engine {

class RotateTo : public ActionInterval {
 public:
  // One angle turns both rotation skews alike.
  static RotateTo* create(float duration, float dstAngle);
  static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
  // Angles about the three axes.
  static RotateTo* create(float duration, const Vec3& dstAngle3D);

  bool initWithDuration(float duration, float dstAngleX, float dstAngleY);
  bool initWithDuration(float duration, const Vec3& dstAngle3D);

  RotateTo* clone() const override;
  RotateTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  // The start reduced below a full turn (keeping its sign) and the difference
  // to the destination brought within -180..180; exactly ±180 stays.
  static void calculateAngles(float& startAngle, float& diffAngle, float dstAngle);

  bool _is3D = false;
  Vec3 _dstAngle;
  Vec3 _startAngle;
  Vec3 _diffAngle;
};

}  // namespace engine
