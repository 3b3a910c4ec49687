/*
 * Bends the progress with tween::circIn before it reaches the inner action.
 */
#include "engine/2d/EaseCircleActionIn.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseCircleActionIn* EaseCircleActionIn::create(ActionInterval* action) {
  return createEase<EaseCircleActionIn>(action);
}

EaseCircleActionIn* EaseCircleActionIn::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Keeps the same curve, so the reversed action also starts slowly and speeds up.
EaseCircleActionIn* EaseCircleActionIn::reverse() const { return reverseEase<EaseCircleActionIn>(_inner); }

void EaseCircleActionIn::update(float t) { updateInner(tween::circIn(t)); }

}  // namespace engine
