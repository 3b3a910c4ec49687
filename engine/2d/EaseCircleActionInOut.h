// Circular at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseCircleActionInOut : public ActionEase {
 public:
  static EaseCircleActionInOut* create(ActionInterval* action);

  EaseCircleActionInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseCircleActionInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
