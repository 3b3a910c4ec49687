// Quintic at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuinticActionInOut : public ActionEase {
 public:
  static EaseQuinticActionInOut* create(ActionInterval* action);

  EaseQuinticActionInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseQuinticActionInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
