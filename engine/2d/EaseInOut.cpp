/*
 * Applies a two-sided power curve, shaped by the rate, to the wrapped action's progress.
 */
#include "engine/2d/EaseInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  return createEase<EaseInOut>(action, rate);
}

EaseInOut* EaseInOut::clone() const { return _inner != nullptr ? create(_inner->clone(), _rate) : nullptr; }

// A rate of 4 becomes 0.25; a second reversal restores 4.
EaseInOut* EaseInOut::reverse() const { return reverseEase<EaseInOut>(_inner, 1.0f / _rate); }

void EaseInOut::update(float t) { updateInner(tween::powerInOut(t, _rate)); }

}  // namespace engine
