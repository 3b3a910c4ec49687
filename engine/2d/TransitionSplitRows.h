// The outgoing scene splits into three rows that slide apart sideways, then
// the incoming scene's rows slide together.
#pragma once

#include "engine/2d/TransitionSplitCols.h"

namespace engine {

class TransitionSplitRows : public TransitionSplitCols {
 public:
  static TransitionSplitRows* create(float duration, Scene* inScene);

  ActionInterval* makeAction() override;

 protected:
  TransitionSplitRows() = default;
};

}  // namespace engine
