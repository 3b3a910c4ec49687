/*
 * Drives the wrapped action along an exponential ease-out curve, holding no settings beyond that
 * action.
 */
#include "engine/2d/EaseExponentialOut.h"

#include "engine/2d/EaseExponentialIn.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
  return createEase<EaseExponentialOut>(action);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// Played backwards, a settling end becomes a slow start, so the In class takes over.
ActionEase* EaseExponentialOut::reverse() const { return reverseEase<EaseExponentialIn>(_inner); }

void EaseExponentialOut::update(float t) { updateInner(tween::expoOut(t)); }

}  // namespace engine
