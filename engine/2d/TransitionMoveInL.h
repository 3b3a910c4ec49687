// The incoming scene moves in from the left over the outgoing one,
// decelerating. The subclasses start it from another side.
#pragma once

#include "engine/2d/TransitionEaseScene.h"
#include "engine/2d/TransitionScene.h"

namespace engine {

class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
 public:
  static TransitionMoveInL* create(float duration, Scene* inScene);

  void onEnter() override;
  // A move to the origin over the whole duration.
  virtual ActionInterval* makeAction();
  ActionInterval* easeAction(ActionInterval* action) override;
  // Puts the incoming scene where its move starts.
  virtual void placeInScene();

 protected:
  TransitionMoveInL() = default;
};

}  // namespace engine
