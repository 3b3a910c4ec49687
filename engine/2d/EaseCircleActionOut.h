// Decelerates along a quarter circle.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseCircleActionOut : public ActionEase {
 public:
  static EaseCircleActionOut* create(ActionInterval* action);

  EaseCircleActionOut* clone() const override;
  // The same class around the reversed inner action.
  EaseCircleActionOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
