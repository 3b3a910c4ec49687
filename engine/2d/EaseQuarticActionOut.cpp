/*
 * Sends the wrapped action progress bent by a quartic ease-out curve.
 */
#include "engine/2d/EaseQuarticActionOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuarticActionOut* EaseQuarticActionOut::create(ActionInterval* action) {
  return createEase<EaseQuarticActionOut>(action);
}

EaseQuarticActionOut* EaseQuarticActionOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// The reversed move keeps this curve, so it too begins fast and slows into its end.
EaseQuarticActionOut* EaseQuarticActionOut::reverse() const {
  return reverseEase<EaseQuarticActionOut>(_inner);
}

void EaseQuarticActionOut::update(float t) { updateInner(tween::quartOut(t)); }

}  // namespace engine
