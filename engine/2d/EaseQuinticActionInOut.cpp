/*
 * Gives the wrapped action progress reshaped by a quintic in-out curve.
 */
#include "engine/2d/EaseQuinticActionInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuinticActionInOut* EaseQuinticActionInOut::create(ActionInterval* action) {
  return createEase<EaseQuinticActionInOut>(action);
}

// A copy needs an inner action to wrap, so an ease without one clones to null.
EaseQuinticActionInOut* EaseQuinticActionInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseQuinticActionInOut* EaseQuinticActionInOut::reverse() const {
  return reverseEase<EaseQuinticActionInOut>(_inner);
}

void EaseQuinticActionInOut::update(float t) { updateInner(tween::quintInOut(t)); }

}  // namespace engine
