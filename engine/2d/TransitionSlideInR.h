// Both scenes slide together, decelerating, the incoming one in from the right.
#pragma once

#include "engine/2d/TransitionSlideInL.h"

namespace engine {

class TransitionSlideInR : public TransitionSlideInL {
 public:
  static TransitionSlideInR* create(float duration, Scene* inScene);

  void chooseSceneOrder() override { _inSceneOnTop = true; }
  ActionInterval* makeAction() override;
  void placeInScene() override;

 protected:
  TransitionSlideInR() = default;
};

}  // namespace engine
