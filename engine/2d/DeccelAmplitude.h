// Offers the inner action an amplitude falling as (1 − t) raised to the rate.
#pragma once

#include "engine/2d/AmplitudeAction.h"

namespace engine {

class DeccelAmplitude : public AmplitudeAction {
 public:
  static DeccelAmplitude* create(ActionInterval* action, float duration);

  // Around the inner action's copy, with the rate back at 1.
  DeccelAmplitude* clone() const override;
  DeccelAmplitude* reverse() const override;

 protected:
  float amplitude(float t) const override;
};

}  // namespace engine
