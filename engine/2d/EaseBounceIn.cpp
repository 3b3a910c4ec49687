/*
 * Bends the progress with tween::bounceIn before it reaches the inner action.
 */
#include "engine/2d/EaseBounceIn.h"

#include "engine/2d/EaseBounceOut.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return createEase<EaseBounceIn>(action); }

// The inner action is cloned too, so the copy does not wrap this one's; null without one.
EaseBounceIn* EaseBounceIn::clone() const { return _inner != nullptr ? create(_inner->clone()) : nullptr; }

ActionEase* EaseBounceIn::reverse() const { return reverseEase<EaseBounceOut>(_inner); }

void EaseBounceIn::update(float t) { updateInner(tween::bounceIn(t)); }

}  // namespace engine
