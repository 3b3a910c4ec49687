// Overshoots the end and comes back to it.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
 public:
  static EaseBackOut* create(ActionInterval* action);

  EaseBackOut* clone() const override;
  // EaseBackIn around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
