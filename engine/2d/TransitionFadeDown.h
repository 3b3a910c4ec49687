// The outgoing scene's tiles shrink away in a sweep downwards.
#pragma once

#include "engine/2d/TransitionFadeTR.h"

namespace engine {

class TransitionFadeDown : public TransitionFadeTR {
 public:
  static TransitionFadeDown* create(float duration, Scene* inScene);

  ActionInterval* makeTileAction(const Size& gridSize) override;

 protected:
  TransitionFadeDown() = default;
};

}  // namespace engine
