/*
 * Bends the progress with tween::cubicOut before it reaches the inner action.
 */
#include "engine/2d/EaseCubicActionOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseCubicActionOut* EaseCubicActionOut::create(ActionInterval* action) {
  return createEase<EaseCubicActionOut>(action);
}

EaseCubicActionOut* EaseCubicActionOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Only the inner action is reversed; the easing still decelerates towards the end.
EaseCubicActionOut* EaseCubicActionOut::reverse() const { return reverseEase<EaseCubicActionOut>(_inner); }

void EaseCubicActionOut::update(float t) { updateInner(tween::cubicOut(t)); }

}  // namespace engine
