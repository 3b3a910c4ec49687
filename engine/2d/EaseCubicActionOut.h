// Decelerates with the cube.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseCubicActionOut : public ActionEase {
 public:
  static EaseCubicActionOut* create(ActionInterval* action);

  EaseCubicActionOut* clone() const override;
  // The same class around the reversed inner action.
  EaseCubicActionOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
