/*
 * Bends the progress with tween::bounceOut before it reaches the inner action.
 */
#include "engine/2d/EaseBounceOut.h"

#include "engine/2d/EaseBounceIn.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return createEase<EaseBounceOut>(action); }

// Yields null without an inner action; otherwise the copy gets a clone of it.
EaseBounceOut* EaseBounceOut::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

ActionEase* EaseBounceOut::reverse() const { return reverseEase<EaseBounceIn>(_inner); }

void EaseBounceOut::update(float t) { updateInner(tween::bounceOut(t)); }

}  // namespace engine
