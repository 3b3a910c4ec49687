// Backs off at the start and overshoots the end.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBackInOut : public ActionEase {
 public:
  static EaseBackInOut* create(ActionInterval* action);

  EaseBackInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseBackInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
