// Accelerates as the progress raised to the rate.
#pragma once

#include "engine/2d/EaseRateAction.h"

namespace engine {

class EaseIn : public EaseRateAction {
 public:
  static EaseIn* create(ActionInterval* action, float rate);

  EaseIn* clone() const override;
  // The same class around the reversed inner action, with rate 1 / rate.
  EaseIn* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
