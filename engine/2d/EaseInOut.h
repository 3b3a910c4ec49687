// The power curve at both ends, meeting half-way.
#pragma once

#include "engine/2d/EaseRateAction.h"

namespace engine {

class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);

  EaseInOut* clone() const override;
  // The same class around the reversed inner action, with rate 1 / rate.
  EaseInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
