/*
 * Bends the progress with tween::backInOut before it reaches the inner action.
 */
#include "engine/2d/EaseBackInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return createEase<EaseBackInOut>(action); }

// Clones the inner action as well, and gives null when there is none to clone.
EaseBackInOut* EaseBackInOut::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

EaseBackInOut* EaseBackInOut::reverse() const { return reverseEase<EaseBackInOut>(_inner); }

void EaseBackInOut::update(float t) { updateInner(tween::backInOut(t)); }

}  // namespace engine
