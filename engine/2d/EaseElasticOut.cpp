/*
 * Passes progress through an elastic-out curve to the wrapped action; the period travels along
 * into every copy and reversal.
 */
#include "engine/2d/EaseElasticOut.h"

#include "engine/2d/EaseElasticIn.h"
#include "engine/2d/TweenFunction.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
  return createEase<EaseElasticOut>(action, period);
}

EaseElasticOut* EaseElasticOut::clone() const {
  return _inner != nullptr ? create(_inner->clone(), _period) : nullptr;
}

// Typed ActionEase because the counterpart is a different class, not a subclass.
ActionEase* EaseElasticOut::reverse() const { return reverseEase<EaseElasticIn>(_inner, _period); }

void EaseElasticOut::update(float t) { updateInner(tween::elasticOut(t, _period)); }

}  // namespace engine
