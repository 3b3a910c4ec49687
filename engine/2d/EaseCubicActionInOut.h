// Cubic at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseCubicActionInOut : public ActionEase {
 public:
  static EaseCubicActionInOut* create(ActionInterval* action);

  EaseCubicActionInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseCubicActionInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
