/*
 * Bends the progress with tween::cubicInOut before it reaches the inner action.
 */
#include "engine/2d/EaseCubicActionInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseCubicActionInOut* EaseCubicActionInOut::create(ActionInterval* action) {
  return createEase<EaseCubicActionInOut>(action);
}

// The null check guards the call on _inner; the copy holds a clone, not the same action.
EaseCubicActionInOut* EaseCubicActionInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseCubicActionInOut* EaseCubicActionInOut::reverse() const {
  return reverseEase<EaseCubicActionInOut>(_inner);
}

void EaseCubicActionInOut::update(float t) { updateInner(tween::cubicInOut(t)); }

}  // namespace engine
