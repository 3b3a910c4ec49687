/*
 * Runs the wrapped action on a quartic in-out curve, the inner action being its only state.
 */
#include "engine/2d/EaseQuarticActionInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuarticActionInOut* EaseQuarticActionInOut::create(ActionInterval* action) {
  return createEase<EaseQuarticActionInOut>(action);
}

// Null without an inner action; otherwise a new ease around a clone of it.
EaseQuarticActionInOut* EaseQuarticActionInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseQuarticActionInOut* EaseQuarticActionInOut::reverse() const {
  return reverseEase<EaseQuarticActionInOut>(_inner);
}

void EaseQuarticActionInOut::update(float t) { updateInner(tween::quartInOut(t)); }

}  // namespace engine
