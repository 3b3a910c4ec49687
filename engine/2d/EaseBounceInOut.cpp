/*
 * Bends the progress with tween::bounceInOut before it reaches the inner action.
 */
#include "engine/2d/EaseBounceInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
  return createEase<EaseBounceInOut>(action);
}

// Checks _inner before calling clone on it, so an ease without an action yields null.
EaseBounceInOut* EaseBounceInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

EaseBounceInOut* EaseBounceInOut::reverse() const { return reverseEase<EaseBounceInOut>(_inner); }

void EaseBounceInOut::update(float t) { updateInner(tween::bounceInOut(t)); }

}  // namespace engine
