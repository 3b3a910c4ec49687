// The scenes flip about the vertical axis: the outgoing one turns away, then the incoming one turns in.
#pragma once

#include "engine/2d/TransitionSceneOriented.h"

namespace engine {

class TransitionFlipX : public TransitionSceneOriented {
 public:
  static TransitionFlipX* create(float duration, Scene* inScene, Orientation orientation);
  // Orientation::Right.
  static TransitionFlipX* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionFlipX() = default;
};

}  // namespace engine
