/*
 * Wraps an inner action with a fading amplitude; copying or reversing builds a new wrapper, or
 * gives null when there is no inner action.
 */
#include "engine/2d/DeccelAmplitude.h"

#include <cmath>

namespace engine {

DeccelAmplitude* DeccelAmplitude::create(ActionInterval* action, float duration) {
  return createAmplitude<DeccelAmplitude>(action, duration);
}

DeccelAmplitude* DeccelAmplitude::clone() const {
  return _inner != nullptr ? create(_inner->clone(), _duration) : nullptr;
}

DeccelAmplitude* DeccelAmplitude::reverse() const {
  return _inner != nullptr ? create(_inner->reverse(), _duration) : nullptr;
}

// At rate 2, t = 0.5 gives 0.25; at t = 1 the result is 0 for any positive rate.
float DeccelAmplitude::amplitude(float t) const { return std::pow(1.0f - t, _rate); }

}  // namespace engine
