#include "engine/2d/MoveTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return create(duration, Vec3(position.x, position.y, 0.0f));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
  return autoreleasedAfter(new (std::nothrow) MoveTo(),
                           [&](MoveTo* made) { return made->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
  return initWithDuration(duration, Vec3(position.x, position.y, 0.0f));
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
  ActionInterval::initWithDuration(duration);
  _endPosition = position;
  return true;
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  _positionDelta = _endPosition - target->getPosition3D();
}

}  // namespace engine
