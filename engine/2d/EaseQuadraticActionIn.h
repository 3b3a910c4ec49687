// Accelerates with the square of the progress.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuadraticActionIn : public ActionEase {
 public:
  static EaseQuadraticActionIn* create(ActionInterval* action);

  EaseQuadraticActionIn* clone() const override;
  // The same class around the reversed inner action.
  EaseQuadraticActionIn* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
