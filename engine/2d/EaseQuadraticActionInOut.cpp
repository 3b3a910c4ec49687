/*
 * Steers the wrapped action with a quadratic in-out curve that needs no parameter.
 */
#include "engine/2d/EaseQuadraticActionInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action) {
  return createEase<EaseQuadraticActionInOut>(action);
}

// Clones the inner action as well, so the copy wraps its own; null when nothing is wrapped.
EaseQuadraticActionInOut* EaseQuadraticActionInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseQuadraticActionInOut* EaseQuadraticActionInOut::reverse() const {
  return reverseEase<EaseQuadraticActionInOut>(_inner);
}

void EaseQuadraticActionInOut::update(float t) { updateInner(tween::quadraticInOut(t)); }

}  // namespace engine
