/*
 * Drives the wrapped action with progress raised to a configurable rate.
 */
#include "engine/2d/EaseIn.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createEase<EaseIn>(action, rate); }

EaseIn* EaseIn::clone() const { return _inner != nullptr ? create(_inner->clone(), _rate) : nullptr; }

// Rate 2 turns into 0.5, and reversing again brings back 2.
EaseIn* EaseIn::reverse() const { return reverseEase<EaseIn>(_inner, 1.0f / _rate); }

void EaseIn::update(float t) { updateInner(tween::powerIn(t, _rate)); }

}  // namespace engine
