// Decelerates on a parabola.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuadraticActionOut : public ActionEase {
 public:
  static EaseQuadraticActionOut* create(ActionInterval* action);

  EaseQuadraticActionOut* clone() const override;
  // The same class around the reversed inner action.
  EaseQuadraticActionOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
