/*
 * Raises progress to the fourth power for the wrapped action: at half time it has gone 0.0625 of
 * the way.
 */
#include "engine/2d/EaseQuarticActionIn.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuarticActionIn* EaseQuarticActionIn::create(ActionInterval* action) {
  return createEase<EaseQuarticActionIn>(action);
}

EaseQuarticActionIn* EaseQuarticActionIn::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Keeps the curve, so the return also starts slowly.
EaseQuarticActionIn* EaseQuarticActionIn::reverse() const { return reverseEase<EaseQuarticActionIn>(_inner); }

void EaseQuarticActionIn::update(float t) { updateInner(tween::quartIn(t)); }

}  // namespace engine
