/*
 * Feeds the wrapped action progress that has been reshaped by an exponential in-out curve.
 */
#include "engine/2d/EaseExponentialInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
  return createEase<EaseExponentialInOut>(action);
}

// The copy gets its own clone of the inner action; with no inner action it is null.
EaseExponentialInOut* EaseExponentialInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseExponentialInOut* EaseExponentialInOut::reverse() const {
  return reverseEase<EaseExponentialInOut>(_inner);
}

void EaseExponentialInOut::update(float t) { updateInner(tween::expoInOut(t)); }

}  // namespace engine
