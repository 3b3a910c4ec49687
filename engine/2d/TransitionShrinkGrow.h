// The outgoing scene shrinks towards its left third while the incoming scene
// grows from its right third, decelerating.
#pragma once

#include "engine/2d/TransitionEaseScene.h"
#include "engine/2d/TransitionScene.h"

namespace engine {

class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
 public:
  static TransitionShrinkGrow* create(float duration, Scene* inScene);

  void onEnter() override;
  ActionInterval* easeAction(ActionInterval* action) override;

 protected:
  TransitionShrinkGrow() = default;
};

}  // namespace engine
