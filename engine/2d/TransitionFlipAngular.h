// The scenes flip about a diagonal axis: the outgoing one turns away, then the incoming one turns in.
#pragma once

#include "engine/2d/TransitionSceneOriented.h"

namespace engine {

class TransitionFlipAngular : public TransitionSceneOriented {
 public:
  static TransitionFlipAngular* create(float duration, Scene* inScene, Orientation orientation);
  // Orientation::Right.
  static TransitionFlipAngular* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionFlipAngular() = default;
};

}  // namespace engine
