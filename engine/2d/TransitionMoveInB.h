// The incoming scene moves in from the bottom over the outgoing one, decelerating.
#pragma once

#include "engine/2d/TransitionMoveInL.h"

namespace engine {

class TransitionMoveInB : public TransitionMoveInL {
 public:
  static TransitionMoveInB* create(float duration, Scene* inScene);

  void placeInScene() override;

 protected:
  TransitionMoveInB() = default;
};

}  // namespace engine
