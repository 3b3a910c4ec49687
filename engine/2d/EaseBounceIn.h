// Bounces off the start before leaving it.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBounceIn : public ActionEase {
 public:
  static EaseBounceIn* create(ActionInterval* action);

  EaseBounceIn* clone() const override;
  // EaseBounceOut around the reversed inner action.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
