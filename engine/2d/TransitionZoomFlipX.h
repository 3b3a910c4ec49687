// As the flip about the vertical axis, with the turning scene shrunk to half while it is edge-on.
#pragma once

#include "engine/2d/TransitionSceneOriented.h"

namespace engine {

class TransitionZoomFlipX : public TransitionSceneOriented {
 public:
  static TransitionZoomFlipX* create(float duration, Scene* inScene, Orientation orientation);
  // Orientation::Right.
  static TransitionZoomFlipX* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionZoomFlipX() = default;
};

}  // namespace engine
