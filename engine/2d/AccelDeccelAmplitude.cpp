/*
 * Folds progress about its middle before raising it to the rate, so the second half mirrors the
 * first.
 */
#include "engine/2d/AccelDeccelAmplitude.h"

#include <cmath>

namespace engine {

AccelDeccelAmplitude* AccelDeccelAmplitude::create(ActionInterval* action, float duration) {
  return createAmplitude<AccelDeccelAmplitude>(action, duration);
}

AccelDeccelAmplitude* AccelDeccelAmplitude::clone() const {
  return _inner != nullptr ? create(_inner->clone(), _duration) : nullptr;
}

AccelDeccelAmplitude* AccelDeccelAmplitude::reverse() const {
  return _inner != nullptr ? create(_inner->reverse(), _duration) : nullptr;
}

float AccelDeccelAmplitude::amplitude(float t) const {
  // A t of 0.25 folds to 0.5; a t of 0.75 doubles to 1.5 and folds back to 0.5.
  float folded = t * 2.0f;
  if (folded > 1.0f) folded = 2.0f - folded;
  return std::pow(folded, _rate);
}

}  // namespace engine
