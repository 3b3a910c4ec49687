// Decelerates with the fifth power.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuinticActionOut : public ActionEase {
 public:
  static EaseQuinticActionOut* create(ActionInterval* action);

  EaseQuinticActionOut* clone() const override;
  // The same class around the reversed inner action.
  EaseQuinticActionOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
