// Accelerates with the fifth power of the progress.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuinticActionIn : public ActionEase {
 public:
  static EaseQuinticActionIn* create(ActionInterval* action);

  EaseQuinticActionIn* clone() const override;
  // The same class around the reversed inner action.
  EaseQuinticActionIn* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
