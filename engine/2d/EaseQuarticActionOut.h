// Decelerates with the fourth power.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuarticActionOut : public ActionEase {
 public:
  static EaseQuarticActionOut* create(ActionInterval* action);

  EaseQuarticActionOut* clone() const override;
  // The same class around the reversed inner action.
  EaseQuarticActionOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
