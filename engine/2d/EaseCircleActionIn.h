// Accelerates along a quarter circle.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseCircleActionIn : public ActionEase {
 public:
  static EaseCircleActionIn* create(ActionInterval* action);

  EaseCircleActionIn* clone() const override;
  // The same class around the reversed inner action.
  EaseCircleActionIn* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
