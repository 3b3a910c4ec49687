/*
 * Drives the wrapped action on a sine ease-in curve.
 */
#include "engine/2d/EaseSineIn.h"

#include "engine/2d/EaseSineOut.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createEase<EaseSineIn>(action); }

EaseSineIn* EaseSineIn::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

// Backwards in time the slow start lies at the end, which is the Out curve.
ActionEase* EaseSineIn::reverse() const { return reverseEase<EaseSineOut>(_inner); }

void EaseSineIn::update(float t) { updateInner(tween::sineIn(t)); }

}  // namespace engine
