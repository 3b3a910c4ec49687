// Both scenes slide together, decelerating, the incoming one in from the bottom.
#pragma once

#include "engine/2d/TransitionSlideInL.h"

namespace engine {

class TransitionSlideInB : public TransitionSlideInL {
 public:
  static TransitionSlideInB* create(float duration, Scene* inScene);

  void chooseSceneOrder() override { _inSceneOnTop = true; }
  ActionInterval* makeAction() override;
  void placeInScene() override;

 protected:
  TransitionSlideInB() = default;
};

}  // namespace engine
