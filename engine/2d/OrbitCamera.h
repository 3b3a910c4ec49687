// Moves a camera's eye over a sphere round its centre: the radius, the
// zenith angle (from the z axis) and the azimuth (in the x-y plane from the x
// axis) change linearly over the duration. The radius counts in units of the
// float epsilon, so radius 1 turns the node without moving it nearer or
// farther. A starting value that is not a number is taken from the eye at start.
#pragma once

#include "engine/2d/ActionCamera.h"

namespace engine {

class OrbitCamera : public ActionCamera {
 public:
  static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                             float angleX, float deltaAngleX);

  bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                        float angleX, float deltaAngleX);

  // The eye's distance from the centre in epsilon units, and its angles in radians.
  void sphericalRadius(float* newRadius, float* zenith, float* azimuth) const;

  float getRadius() const { return _radius; }
  float getAngleZ() const { return _angleZ; }
  float getAngleX() const { return _angleX; }

  // With the values resolved at the last start.
  OrbitCamera* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float _radius = 0.0f;
  float _deltaRadius = 0.0f;
  float _angleZ = 0.0f;
  float _deltaAngleZ = 0.0f;
  float _angleX = 0.0f;
  float _deltaAngleX = 0.0f;
  float _radZ = 0.0f;
  float _radDeltaZ = 0.0f;
  float _radX = 0.0f;
  float _radDeltaX = 0.0f;
};

}  // namespace engine
