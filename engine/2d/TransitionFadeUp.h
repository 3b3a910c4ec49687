// The outgoing scene's tiles shrink away in a sweep upwards.
#pragma once

#include "engine/2d/TransitionFadeTR.h"

namespace engine {

class TransitionFadeUp : public TransitionFadeTR {
 public:
  static TransitionFadeUp* create(float duration, Scene* inScene);

  ActionInterval* makeTileAction(const Size& gridSize) override;

 protected:
  TransitionFadeUp() = default;
};

}  // namespace engine
