// Quadratic at both ends.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseQuadraticActionInOut : public ActionEase {
 public:
  static EaseQuadraticActionInOut* create(ActionInterval* action);

  EaseQuadraticActionInOut* clone() const override;
  // The same class around the reversed inner action.
  EaseQuadraticActionInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
