/*
 * Drives the wrapped action on a decelerating power curve set by the rate.
 */
#include "engine/2d/EaseOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createEase<EaseOut>(action, rate); }

EaseOut* EaseOut::clone() const { return _inner != nullptr ? create(_inner->clone(), _rate) : nullptr; }

// Rate 2 gives 0.5 here, which swaps slowing down for speeding up.
EaseOut* EaseOut::reverse() const { return reverseEase<EaseOut>(_inner, 1.0f / _rate); }

void EaseOut::update(float t) { updateInner(tween::powerOut(t, _rate)); }

}  // namespace engine
