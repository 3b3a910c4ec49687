// Accelerates with the fourth power of the progress.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuarticActionIn : public ActionEase {
 public:
  static EaseQuarticActionIn* create(ActionInterval* action);

  EaseQuarticActionIn* clone() const override;
  // The same class around the reversed inner action.
  EaseQuarticActionIn* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
