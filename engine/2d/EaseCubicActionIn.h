// Accelerates with the cube of the progress.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseCubicActionIn : public ActionEase {
 public:
  static EaseCubicActionIn* create(ActionInterval* action);

  EaseCubicActionIn* clone() const override;
  // The same class around the reversed inner action.
  EaseCubicActionIn* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
