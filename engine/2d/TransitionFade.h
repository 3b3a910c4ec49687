// A transition through a solid colour: the colour covers the outgoing scene
// over the first half, the scenes swap under it, and it uncovers the
// incoming scene over the second half.
#pragma once

#include "engine/2d/TransitionScene.h"
#include "engine/base/Color.h"

namespace engine {

class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* inScene, const Color3B& color);
  // Through black.
  static TransitionFade* create(float duration, Scene* inScene);

  void onEnter() override;
  void onExit() override;

  bool initWithDuration(float duration, Scene* inScene, const Color3B& color);
  bool initWithDuration(float duration, Scene* inScene);
  const Color4B& getColor4B() const { return _color; }

 protected:
  TransitionFade() = default;

  // Alpha 0, so the layer starts clear.
  Color4B _color;
};

}  // namespace engine
