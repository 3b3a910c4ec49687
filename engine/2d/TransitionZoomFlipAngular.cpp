/*
 * Sets up the zooming flip about a diagonal axis: create() passes the orientation to the base
 * class, and onEnter() gives runFlip() the constants that set this variant apart.
 */
#include "engine/2d/TransitionZoomFlipAngular.h"

#include <new>

namespace engine {

TransitionZoomFlipAngular* TransitionZoomFlipAngular::create(float duration, Scene* inScene,
                                                             Orientation orientation) {
  auto* transition = new (std::nothrow) TransitionZoomFlipAngular();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  transition->autorelease();
  return transition;
}

TransitionZoomFlipAngular* TransitionZoomFlipAngular::create(float duration, Scene* inScene) {
  return create(duration, inScene, Orientation::Right);
}

void TransitionZoomFlipAngular::onEnter() {
  // The base class enters first, so runFlip() starts on a transition already entered.
  TransitionSceneOriented::onEnter();
  runFlip({Orientation::Right, -45.0f, 45.0f, true, true});
}

}  // namespace engine
