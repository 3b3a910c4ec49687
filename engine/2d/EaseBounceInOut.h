// Bounces at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBounceInOut : public ActionEase {
 public:
  static EaseBounceInOut* create(ActionInterval* action);

  EaseBounceInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseBounceInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
