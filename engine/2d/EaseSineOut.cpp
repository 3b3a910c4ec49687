/*
 * Drives the wrapped action on a sine ease-out curve.
 */
#include "engine/2d/EaseSineOut.h"

#include "engine/2d/EaseSineIn.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createEase<EaseSineOut>(action); }

EaseSineOut* EaseSineOut::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

// Backwards in time the slow end comes first, which is the In curve.
ActionEase* EaseSineOut::reverse() const { return reverseEase<EaseSineIn>(_inner); }

void EaseSineOut::update(float t) { updateInner(tween::sineOut(t)); }

}  // namespace engine
