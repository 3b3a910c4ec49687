/*
 * Reshapes progress with a quadratic ease-out curve and passes it on to the wrapped action.
 */
#include "engine/2d/EaseQuadraticActionOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
  return createEase<EaseQuadraticActionOut>(action);
}

EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Only the inner action is turned round; the way back slows towards its end as well.
EaseQuadraticActionOut* EaseQuadraticActionOut::reverse() const {
  return reverseEase<EaseQuadraticActionOut>(_inner);
}

void EaseQuadraticActionOut::update(float t) { updateInner(tween::quadraticOut(t)); }

}  // namespace engine
