// Backs off below the start before moving on.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBackIn : public ActionEase {
 public:
  static EaseBackIn* create(ActionInterval* action);

  EaseBackIn* clone() const override;
  // EaseBackOut around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
