/*
 * Shapes linear progress into t raised to the rate, so a rate of 2 gives 0.25 half-way; copying or
 * reversing wraps the inner action's copy or reverse, and gives null without an inner action.
 */
#include "engine/2d/AccelAmplitude.h"

#include <cmath>

namespace engine {

AccelAmplitude* AccelAmplitude::create(ActionInterval* action, float duration) {
  return createAmplitude<AccelAmplitude>(action, duration);
}

AccelAmplitude* AccelAmplitude::clone() const {
  return _inner != nullptr ? create(_inner->clone(), _duration) : nullptr;
}

AccelAmplitude* AccelAmplitude::reverse() const {
  return _inner != nullptr ? create(_inner->reverse(), _duration) : nullptr;
}

float AccelAmplitude::amplitude(float t) const { return std::pow(t, _rate); }

}  // namespace engine
