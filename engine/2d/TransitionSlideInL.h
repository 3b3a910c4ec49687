// Both scenes slide right together, decelerating: the incoming one from
// off-screen left into place, the outgoing one off to the right. The scenes
// overlap by half a point so no seam shows. The subclasses slide the other ways.
#pragma once

#include "engine/2d/TransitionEaseScene.h"
#include "engine/2d/TransitionScene.h"

namespace engine {

class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
 public:
  static TransitionSlideInL* create(float duration, Scene* inScene);

  void onEnter() override;
  // The outgoing scene is drawn over the incoming one.
  void chooseSceneOrder() override { _inSceneOnTop = false; }
  ActionInterval* easeAction(ActionInterval* action) override;
  // A new move, the same for both scenes, over the whole duration.
  virtual ActionInterval* makeAction();
  // Puts the incoming scene where its slide starts.
  virtual void placeInScene();

 protected:
  TransitionSlideInL() = default;

  // The window's width or height less the half-point overlap.
  static float slideLength(float side) { return side - 0.5f; }
};

}  // namespace engine
