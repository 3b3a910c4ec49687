// Decelerates as the progress raised to the reciprocal of the rate.
#pragma once

#include "engine/2d/EaseRateAction.h"

namespace engine {

class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* action, float rate);

  EaseOut* clone() const override;
  // The same class around the reversed inner action, with rate 1 / rate.
  EaseOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
