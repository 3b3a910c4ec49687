// The incoming scene moves in from the top over the outgoing one, decelerating.
#pragma once

#include "engine/2d/TransitionMoveInL.h"

namespace engine {

class TransitionMoveInT : public TransitionMoveInL {
 public:
  static TransitionMoveInT* create(float duration, Scene* inScene);

  void placeInScene() override;

 protected:
  TransitionMoveInT() = default;
};

}  // namespace engine
