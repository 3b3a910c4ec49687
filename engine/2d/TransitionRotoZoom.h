// The outgoing scene shrinks to nothing while spinning twice, then the
// incoming scene grows back while spinning the other way.
#pragma once

#include "engine/2d/TransitionScene.h"

namespace engine {

class TransitionRotoZoom : public TransitionScene {
 public:
  static TransitionRotoZoom* create(float duration, Scene* inScene);

  void onEnter() override;

 protected:
  TransitionRotoZoom() = default;
};

}  // namespace engine
