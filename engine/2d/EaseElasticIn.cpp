/*
 * Bends the progress with tween::elasticIn, using the period given at creation or set later.
 */
#include "engine/2d/EaseElasticIn.h"

#include "engine/2d/EaseElasticOut.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
  return createEase<EaseElasticIn>(action, period);
}

// Hands the current _period on, so a copy made after setPeriod swings alike; null without an inner
// action.
EaseElasticIn* EaseElasticIn::clone() const {
  return _inner != nullptr ? create(_inner->clone(), _period) : nullptr;
}

ActionEase* EaseElasticIn::reverse() const { return reverseEase<EaseElasticOut>(_inner, _period); }

void EaseElasticIn::update(float t) { updateInner(tween::elasticIn(t, _period)); }

}  // namespace engine
