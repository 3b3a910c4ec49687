// The outgoing scene shrinks to half and jumps away to the left; then the
// incoming scene, at half size, jumps in from the right and grows back.
#pragma once

#include "engine/2d/TransitionScene.h"

namespace engine {

class TransitionJumpZoom : public TransitionScene {
 public:
  static TransitionJumpZoom* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionJumpZoom() = default;
};

}  // namespace engine
