// The scenes flip about the horizontal axis: the outgoing one turns away, then the incoming one turns in.
#pragma once

#include "engine/2d/TransitionSceneOriented.h"

namespace engine {

class TransitionFlipY : public TransitionSceneOriented {
 public:
  static TransitionFlipY* create(float duration, Scene* inScene, Orientation orientation);
  // Orientation::Up.
  static TransitionFlipY* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionFlipY() = default;
};

}  // namespace engine
