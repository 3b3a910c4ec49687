// The outgoing scene splits into three columns that slide apart, then the
// incoming scene's columns slide together; the whole movement is eased in
// and out. TransitionSplitRows does the same with rows.
#pragma once

#include "engine/2d/TransitionEaseScene.h"
#include "engine/2d/TransitionScene.h"

namespace engine {

class NodeGrid;

class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
 public:
  static TransitionSplitCols* create(float duration, Scene* inScene);

  ~TransitionSplitCols() override;

  void onEnter() override;
  void onExit() override;
  // Only the proxy: each scene is seen only while it is the proxy's target.
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  // The split over half the duration.
  virtual ActionInterval* makeAction();
  ActionInterval* easeAction(ActionInterval* action) override;

  // From the middle on, the proxy shows the incoming scene.
  void retargetToInScene();

 protected:
  TransitionSplitCols();

  NodeGrid* _gridProxy = nullptr;  // retained
};

}  // namespace engine
