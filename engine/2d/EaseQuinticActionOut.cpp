/*
 * Maps progress through a quintic ease-out curve on its way to the wrapped action.
 */
#include "engine/2d/EaseQuinticActionOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuinticActionOut* EaseQuinticActionOut::create(ActionInterval* action) {
  return createEase<EaseQuinticActionOut>(action);
}

EaseQuinticActionOut* EaseQuinticActionOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Direction changes in the inner action alone; the deceleration stays at the end.
EaseQuinticActionOut* EaseQuinticActionOut::reverse() const {
  return reverseEase<EaseQuinticActionOut>(_inner);
}

void EaseQuinticActionOut::update(float t) { updateInner(tween::quintOut(t)); }

}  // namespace engine
