/*
 * Raises progress to the fifth power for the wrapped action: at half time it has gone 0.03125 of
 * the way.
 */
#include "engine/2d/EaseQuinticActionIn.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuinticActionIn* EaseQuinticActionIn::create(ActionInterval* action) {
  return createEase<EaseQuinticActionIn>(action);
}

EaseQuinticActionIn* EaseQuinticActionIn::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// The reversed move accelerates in the same manner.
EaseQuinticActionIn* EaseQuinticActionIn::reverse() const { return reverseEase<EaseQuinticActionIn>(_inner); }

void EaseQuinticActionIn::update(float t) { updateInner(tween::quintIn(t)); }

}  // namespace engine
