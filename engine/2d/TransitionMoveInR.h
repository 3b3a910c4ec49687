// The incoming scene moves in from the right over the outgoing one, decelerating.
#pragma once

#include "engine/2d/TransitionMoveInL.h"

namespace engine {

class TransitionMoveInR : public TransitionMoveInL {
 public:
  static TransitionMoveInR* create(float duration, Scene* inScene);

  void placeInScene() override;

 protected:
  TransitionMoveInR() = default;
};

}  // namespace engine
