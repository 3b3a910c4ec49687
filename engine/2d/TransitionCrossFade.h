// A transition that blends a snapshot of the outgoing scene away over a
// snapshot of the incoming one. Both snapshots are taken once, when it
// starts, so movement inside either scene meanwhile is not seen.
#pragma once

#include "engine/2d/TransitionScene.h"

namespace engine {

class RenderTexture;

class TransitionCrossFade : public TransitionScene {
 public:
  static TransitionCrossFade* create(float duration, Scene* inScene);

  void onEnter() override;
  void onExit() override;
  // Draws nothing itself: only the snapshots in its layer are seen.
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;

 protected:
  TransitionCrossFade() = default;

  // A window-sized texture holding one visit of the scene; null when none can be made.
  RenderTexture* snapshot(Scene* scene, int width, int height);
};

}  // namespace engine
