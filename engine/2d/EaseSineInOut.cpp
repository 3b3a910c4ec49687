/*
 * Drives the wrapped action on a sine in-out curve.
 */
#include "engine/2d/EaseSineInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createEase<EaseSineInOut>(action); }

EaseSineInOut* EaseSineInOut::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

// The curve is slow at both ends, so the same class serves in either direction.
EaseSineInOut* EaseSineInOut::reverse() const { return reverseEase<EaseSineInOut>(_inner); }

void EaseSineInOut::update(float t) { updateInner(tween::sineInOut(t)); }

}  // namespace engine
