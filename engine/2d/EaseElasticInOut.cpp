/*
 * Bends an interval action's progress with an elastic curve of the given period before it reaches
 * the inner action.
 */
#include "engine/2d/EaseElasticInOut.h"

#include "engine/2d/TweenFunction.h"

namespace engine {

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
  return createEase<EaseElasticInOut>(action, period);
}

// Copies the inner action too; without one there is nothing to wrap, so null.
EaseElasticInOut* EaseElasticInOut::clone() const {
  return _inner != nullptr ? create(_inner->clone(), _period) : nullptr;
}

EaseElasticInOut* EaseElasticInOut::reverse() const { return reverseEase<EaseElasticInOut>(_inner, _period); }

void EaseElasticInOut::update(float t) { updateInner(tween::elasticInOut(t, _period)); }

}  // namespace engine
