/*
 * Stores a position and writes it to the target on update, whatever t is, so a target must be set
 * before update runs.
 */
#include "engine/2d/Place.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

Place* Place::create(const Vec2& pos) {
  return autoreleasedAfter(new (std::nothrow) Place(), [&pos](Place* made) { return made->initWithPosition(pos); });
}

bool Place::initWithPosition(const Vec2& pos) {
  _position = pos;
  return true;
}

void Place::update(float t) {
  ActionInstant::update(t);
  _target->setPosition(_position);
}

}  // namespace engine
