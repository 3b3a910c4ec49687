// Offers the inner action an amplitude rising to 1 half-way and falling back
// to 0, each half shaped by the rate.
#pragma once

#include "engine/2d/AmplitudeAction.h"

namespace engine {

class AccelDeccelAmplitude : public AmplitudeAction {
 public:
  static AccelDeccelAmplitude* create(ActionInterval* action, float duration);

  // Around the inner action's copy, with the rate back at 1.
  AccelDeccelAmplitude* clone() const override;
  AccelDeccelAmplitude* reverse() const override;

 protected:
  float amplitude(float t) const override;
};

}  // namespace engine
