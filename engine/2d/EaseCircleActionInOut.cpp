/*
 * Bends the progress with tween::circInOut before it reaches the inner action.
 */
#include "engine/2d/EaseCircleActionInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseCircleActionInOut* EaseCircleActionInOut::create(ActionInterval* action) {
  return createEase<EaseCircleActionInOut>(action);
}

// A new ease round a clone of the inner action, or null when there is no inner action.
EaseCircleActionInOut* EaseCircleActionInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseCircleActionInOut* EaseCircleActionInOut::reverse() const {
  return reverseEase<EaseCircleActionInOut>(_inner);
}

void EaseCircleActionInOut::update(float t) { updateInner(tween::circInOut(t)); }

}  // namespace engine
