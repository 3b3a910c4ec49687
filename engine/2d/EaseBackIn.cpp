/*
 * Bends the progress with tween::backIn before it reaches the inner action.
 */
#include "engine/2d/EaseBackIn.h"

#include "engine/2d/EaseBackOut.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createEase<EaseBackIn>(action); }

// The copy wraps its own clone of the inner action; without one the result is null.
EaseBackIn* EaseBackIn::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

ActionEase* EaseBackIn::reverse() const { return reverseEase<EaseBackOut>(_inner); }

void EaseBackIn::update(float t) { updateInner(tween::backIn(t)); }

}  // namespace engine
