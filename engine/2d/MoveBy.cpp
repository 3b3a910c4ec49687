#include "engine/2d/MoveBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
  return create(duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
  return autoreleasedAfter(new (std::nothrow) MoveBy(),
                           [&](MoveBy* made) { return made->initWithDuration(duration, deltaPosition); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
  return initWithDuration(duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
  ActionInterval::initWithDuration(duration);
  _positionDelta = deltaPosition;
  return true;
}

MoveBy* MoveBy::clone() const { return create(_duration, _positionDelta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _previousPosition = _startPosition = target->getPosition3D();
}

void MoveBy::update(float t) {
  if (_target == nullptr) return;
  const Vec3 current = _target->getPosition3D();
  _startPosition += current - _previousPosition;
  const Vec3 next = _startPosition + _positionDelta * t;
  _target->setPosition3D(next);
  _previousPosition = next;
}

}  // namespace engine
