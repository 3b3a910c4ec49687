/*
 * Bends the progress with tween::circOut before it reaches the inner action.
 */
#include "engine/2d/EaseCircleActionOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseCircleActionOut* EaseCircleActionOut::create(ActionInterval* action) {
  return createEase<EaseCircleActionOut>(action);
}

EaseCircleActionOut* EaseCircleActionOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Keeps the same curve, so the reversed action also slows down towards its end.
EaseCircleActionOut* EaseCircleActionOut::reverse() const { return reverseEase<EaseCircleActionOut>(_inner); }

void EaseCircleActionOut::update(float t) { updateInner(tween::circOut(t)); }

}  // namespace engine
