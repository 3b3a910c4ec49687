// Starts fast and settles on an exponential curve.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseExponentialOut : public ActionEase {
 public:
  static EaseExponentialOut* create(ActionInterval* action);

  EaseExponentialOut* clone() const override;
  // EaseExponentialIn around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
