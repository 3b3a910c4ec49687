// The outgoing scene's tiles shrink away in a sweep towards the top right,
// uncovering the incoming scene beneath. The subclasses sweep other ways.
#pragma once

#include "engine/2d/TransitionEaseScene.h"
#include "engine/2d/TransitionScene.h"

namespace engine {

class NodeGrid;

class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
 public:
  static TransitionFadeTR* create(float duration, Scene* inScene);

  ~TransitionFadeTR() override;

  void onEnter() override;
  void onExit() override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  // The outgoing scene's tiles lie over the incoming scene.
  void chooseSceneOrder() override { _inSceneOnTop = false; }
  // The sweep over the whole duration for a grid of that size.
  virtual ActionInterval* makeTileAction(const Size& gridSize);
  // The action itself.
  ActionInterval* easeAction(ActionInterval* action) override { return action; }

 protected:
  TransitionFadeTR();

  NodeGrid* _outSceneProxy = nullptr;  // retained
};

}  // namespace engine
