/*
 * Computes an eye position on a sphere from the elapsed fraction of the action and has the base
 * class apply it. Angles arrive in degrees; the changes are converted to radians at initialization
 * and the starting angles at each start, after missing ones have been read from the current eye.
 * update() therefore relies on startWithTarget() having run.
 */
#include "engine/2d/OrbitCamera.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPi = 3.1415927f;

}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
  return autoreleasedAfter(new (std::nothrow) OrbitCamera(), [&](OrbitCamera* made) {
    return made->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
  });
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX) {
  if (!ActionInterval::initWithDuration(duration)) return false;
  _radius = radius;
  _deltaRadius = deltaRadius;
  _angleZ = angleZ;
  _deltaAngleZ = deltaAngleZ;
  _angleX = angleX;
  _deltaAngleX = deltaAngleX;
  _radDeltaZ = deltaAngleZ * kRadiansPerDegree;
  _radDeltaX = deltaAngleX * kRadiansPerDegree;
  return true;
}

void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) const {
  const Vec3 v(_eye.x - _center.x, _eye.y - _center.y, _eye.z - _center.z);
  float r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Keeps the divisions below defined when the eye lies on the centre, or straight above it for s.
  if (r == 0.0f) r = kEpsilon;
  float s = std::sqrt(v.x * v.x + v.y * v.y);
  if (s == 0.0f) s = kEpsilon;
  *zenith = std::acos(v.z / r);
  *azimuth = v.x < 0.0f ? kPi - std::asin(v.y / s) : std::asin(v.y / s);
  *newRadius = r / kEpsilon;
}

OrbitCamera* OrbitCamera::clone() const {
  return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  float radius = 0.0f, zenith = 0.0f, azimuth = 0.0f;
  sphericalRadius(&radius, &zenith, &azimuth);
  // Filled in once: a second start finds a number here and keeps it.
  if (std::isnan(_radius)) _radius = radius;
  if (std::isnan(_angleZ)) _angleZ = zenith * kDegreesPerRadian;
  if (std::isnan(_angleX)) _angleX = azimuth * kDegreesPerRadian;
  _radZ = _angleZ * kRadiansPerDegree;
  _radX = _angleX * kRadiansPerDegree;
}

void OrbitCamera::update(float t) {
  const float r = (_radius + _deltaRadius * t) * kEpsilon;
  const float za = _radZ + _radDeltaZ * t;
  const float xa = _radX + _radDeltaX * t;
  // With radius 1, angleZ 0 and deltaAngleZ 360, t = 0.5 gives za = π and puts the eye kEpsilon
  // below the centre on z.
  _eye = Vec3(std::sin(za) * std::cos(xa) * r + _center.x, std::sin(za) * std::sin(xa) * r + _center.y,
              std::cos(za) * r + _center.z);
  updateTransform();
}

}  // namespace engine
