/*
 * Bends the progress with tween::backOut before it reaches the inner action.
 */
#include "engine/2d/EaseBackOut.h"

#include "engine/2d/EaseBackIn.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createEase<EaseBackOut>(action); }

// Without an inner action there is nothing to wrap, so the result is null.
EaseBackOut* EaseBackOut::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

ActionEase* EaseBackOut::reverse() const { return reverseEase<EaseBackIn>(_inner); }

void EaseBackOut::update(float t) { updateInner(tween::backOut(t)); }

}  // namespace engine
