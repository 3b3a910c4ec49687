// The outgoing scene's tiles switch off one by one, in the same shuffled
// order every time, uncovering the incoming scene beneath.
#pragma once

#include "engine/2d/TransitionEaseScene.h"
#include "engine/2d/TransitionScene.h"

namespace engine {

class NodeGrid;

class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
 public:
  static TransitionTurnOffTiles* create(float duration, Scene* inScene);

  ~TransitionTurnOffTiles() override;

  void onEnter() override;
  void onExit() override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  // The outgoing scene's tiles lie over the incoming scene.
  void chooseSceneOrder() override { _inSceneOnTop = false; }
  // The action itself.
  ActionInterval* easeAction(ActionInterval* action) override { return action; }

 protected:
  TransitionTurnOffTiles();

  NodeGrid* _outSceneProxy = nullptr;  // retained
};

}  // namespace engine
