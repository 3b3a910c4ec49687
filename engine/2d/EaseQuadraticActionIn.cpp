/*
 * Squares the progress before handing it to the wrapped action, so half the time covers a quarter
 * of the way.
 */
#include "engine/2d/EaseQuadraticActionIn.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseQuadraticActionIn* EaseQuadraticActionIn::create(ActionInterval* action) {
  return createEase<EaseQuadraticActionIn>(action);
}

EaseQuadraticActionIn* EaseQuadraticActionIn::clone() const {
  return _inner != nullptr ? create(_inner->clone()) : nullptr;
}

// The curve is kept, so the way back starts slowly too.
EaseQuadraticActionIn* EaseQuadraticActionIn::reverse() const {
  return reverseEase<EaseQuadraticActionIn>(_inner);
}

void EaseQuadraticActionIn::update(float t) { updateInner(tween::quadraticIn(t)); }

}  // namespace engine
