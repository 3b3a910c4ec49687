/*
 * Interpolates between two floats and passes each result to the callback, if there is one.
 */
#include "engine/2d/ActionFloat.h"

#include <new>
#include <utility>

#include "engine/2d/Autoreleased.h"

namespace engine {

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback) {
  return autoreleasedAfter(new (std::nothrow) ActionFloat(), [&](ActionFloat* made) {
    return made->initWithDuration(duration, from, to, std::move(callback));
  });
}

bool ActionFloat::initWithDuration(float duration, float from, float to, ActionFloatCallback callback) {
  ActionInterval::initWithDuration(duration);
  _from = from;
  _to = to;
  _callback = std::move(callback);
  return true;
}

void ActionFloat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Worked out at the start; until then the delta is 0 and an update would report the end value.
  _delta = _to - _from;
}

void ActionFloat::update(float t) {
  // From 10 to 20 at t = 0.25 this gives 20 - 10 * 0.75 = 12.5.
  if (_callback) _callback(_to - _delta * (1.0f - t));
}

}  // namespace engine
