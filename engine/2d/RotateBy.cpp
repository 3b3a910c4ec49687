#include "engine/2d/RotateBy.h"

#include <new>

#include "engine/2d/ActionRotation.h"
#include "engine/2d/Autoreleased.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }

RotateBy* RotateBy::create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
  return autoreleasedAfter(new (std::nothrow) RotateBy(), [&](RotateBy* made) {
    return made->initWithDuration(duration, deltaAngleZ_X, deltaAngleZ_Y);
  });
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
  return autoreleasedAfter(new (std::nothrow) RotateBy(),
                           [&](RotateBy* made) { return made->initWithDuration(duration, deltaAngle3D); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
  ActionInterval::initWithDuration(duration);
  _deltaAngle = Vec3(deltaAngleZ_X, deltaAngleZ_Y, 0.0f);
  return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
  ActionInterval::initWithDuration(duration);
  _deltaAngle = deltaAngle3D;
  _is3D = true;
  return true;
}

RotateBy* RotateBy::clone() const {
  return _is3D ? create(_duration, _deltaAngle) : create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const {
  return _is3D ? create(_duration, -_deltaAngle) : create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startAngle = rotationStartOf(target, _is3D);
}

void RotateBy::update(float t) {
  if (_target != nullptr) applyRotation(_target, _is3D, _startAngle, _deltaAngle, t);
}

}  // namespace engine
