// As the flip about a diagonal axis, with the turning scene shrunk to half while it is edge-on.
#pragma once

#include "engine/2d/TransitionSceneOriented.h"

namespace engine {

class TransitionZoomFlipAngular : public TransitionSceneOriented {
 public:
  static TransitionZoomFlipAngular* create(float duration, Scene* inScene, Orientation orientation);
  // Orientation::Right.
  static TransitionZoomFlipAngular* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionZoomFlipAngular() = default;
};

}  // namespace engine
