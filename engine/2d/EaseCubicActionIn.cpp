/*
 * Bends the progress with tween::cubicIn before it reaches the inner action.
 */
#include "engine/2d/EaseCubicActionIn.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseCubicActionIn* EaseCubicActionIn::create(ActionInterval* action) {
  return createEase<EaseCubicActionIn>(action);
}

EaseCubicActionIn* EaseCubicActionIn::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Only the inner action is reversed; the easing still accelerates from the start.
EaseCubicActionIn* EaseCubicActionIn::reverse() const { return reverseEase<EaseCubicActionIn>(_inner); }

void EaseCubicActionIn::update(float t) { updateInner(tween::cubicIn(t)); }

}  // namespace engine
