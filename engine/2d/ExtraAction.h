// An action of no duration that does nothing: the second member of a
// sequence or a parallel group built from a single action.
#pragma once

#include "engine/2d/FiniteTimeAction.h"

namespace engine {

class ExtraAction : public FiniteTimeAction {
 public:
  static ExtraAction* create();

  ExtraAction* clone() const override { return create(); }
  ExtraAction* reverse() const override { return create(); }
  void step(float /*dt*/) override {}
  void update(float /*t*/) override {}
};

}  // namespace engine
