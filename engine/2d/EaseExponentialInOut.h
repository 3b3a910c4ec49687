// Exponential at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseExponentialInOut : public ActionEase {
 public:
  static EaseExponentialInOut* create(ActionInterval* action);

  EaseExponentialInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseExponentialInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
