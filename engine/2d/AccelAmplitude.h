// Offers the inner action an amplitude rising as t raised to the rate.
#pragma once

#include "engine/2d/AmplitudeAction.h"

namespace engine {

class AccelAmplitude : public AmplitudeAction {
 public:
  static AccelAmplitude* create(ActionInterval* action, float duration);

  // Around the inner action's copy, with the rate back at 1.
  AccelAmplitude* clone() const override;
  AccelAmplitude* reverse() const override;

 protected:
  float amplitude(float t) const override;
};

}  // namespace engine
