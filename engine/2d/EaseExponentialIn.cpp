/*
 * Remaps progress on an exponential ease-in curve, then drives the wrapped action with the result.
 */
#include "engine/2d/EaseExponentialIn.h"

#include "engine/2d/EaseExponentialOut.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
  return createEase<EaseExponentialIn>(action);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Run backwards, a slow start becomes a slow finish, hence the Out class.
ActionEase* EaseExponentialIn::reverse() const { return reverseEase<EaseExponentialOut>(_inner); }

void EaseExponentialIn::update(float t) { updateInner(tween::expoIn(t)); }

}  // namespace engine
