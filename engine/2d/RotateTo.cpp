#include "engine/2d/RotateTo.h"

#include <cmath>
#include <new>

#include "engine/2d/ActionRotation.h"
#include "engine/2d/Autoreleased.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float dstAngle) { return create(duration, dstAngle, dstAngle); }

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
  return autoreleasedAfter(new (std::nothrow) RotateTo(),
                           [&](RotateTo* made) { return made->initWithDuration(duration, dstAngleX, dstAngleY); });
}

RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
  return autoreleasedAfter(new (std::nothrow) RotateTo(),
                           [&](RotateTo* made) { return made->initWithDuration(duration, dstAngle3D); });
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
  ActionInterval::initWithDuration(duration);
  _dstAngle = Vec3(dstAngleX, dstAngleY, 0.0f);
  return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
  ActionInterval::initWithDuration(duration);
  _dstAngle = dstAngle3D;
  _is3D = true;
  return true;
}

RotateTo* RotateTo::clone() const {
  return _is3D ? create(_duration, _dstAngle) : create(_duration, _dstAngle.x, _dstAngle.y);
}

void RotateTo::calculateAngles(float& startAngle, float& diffAngle, float dstAngle) {
  startAngle = std::fmod(startAngle, 360.0f);
  diffAngle = dstAngle - startAngle;
  if (diffAngle > 180.0f) diffAngle -= 360.0f;
  if (diffAngle < -180.0f) diffAngle += 360.0f;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startAngle = rotationStartOf(target, _is3D);
  calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
  calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
  calculateAngles(_startAngle.z, _diffAngle.z, _dstAngle.z);
}

void RotateTo::update(float t) {
  if (_target != nullptr) applyRotation(_target, _is3D, _startAngle, _diffAngle, t);
}

}  // namespace engine
