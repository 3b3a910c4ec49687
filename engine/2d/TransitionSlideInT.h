// Both scenes slide together, decelerating, the incoming one in from the top.
#pragma once

#include "engine/2d/TransitionSlideInL.h"

namespace engine {

class TransitionSlideInT : public TransitionSlideInL {
 public:
  static TransitionSlideInT* create(float duration, Scene* inScene);

  void chooseSceneOrder() override { _inSceneOnTop = false; }
  ActionInterval* makeAction() override;
  void placeInScene() override;

 protected:
  TransitionSlideInT() = default;
};

}  // namespace engine
