// The outgoing scene's tiles shrink away in a sweep towards the bottom left.
#pragma once

#include "engine/2d/TransitionFadeTR.h"

namespace engine {

class TransitionFadeBL : public TransitionFadeTR {
 public:
  static TransitionFadeBL* create(float duration, Scene* inScene);

  ActionInterval* makeTileAction(const Size& gridSize) override;

 protected:
  TransitionFadeBL() = default;
};

}  // namespace engine
