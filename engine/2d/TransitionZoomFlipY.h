// As the flip about the horizontal axis, with the turning scene shrunk to half while it is edge-on.
#pragma once

#include "engine/2d/TransitionSceneOriented.h"

namespace engine {

class TransitionZoomFlipY : public TransitionSceneOriented {
 public:
  static TransitionZoomFlipY* create(float duration, Scene* inScene, Orientation orientation);
  // Orientation::Up.
  static TransitionZoomFlipY* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionZoomFlipY() = default;
};

}  // namespace engine
