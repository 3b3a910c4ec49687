// Starts slowly on an exponential curve; ends at 0.999 of the way, not at 1.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseExponentialIn : public ActionEase {
 public:
  static EaseExponentialIn* create(ActionInterval* action);

  EaseExponentialIn* clone() const override;
  // EaseExponentialOut around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
