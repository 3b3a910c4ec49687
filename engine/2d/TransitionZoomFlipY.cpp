/*
 * Sets up the zooming flip about the horizontal axis; only the constants given to runFlip() and
 * the default orientation are its own.
 */
#include "engine/2d/TransitionZoomFlipY.h"

#include <new>

namespace engine {

TransitionZoomFlipY* TransitionZoomFlipY::create(float duration, Scene* inScene, Orientation orientation) {
  auto* transition = new (std::nothrow) TransitionZoomFlipY();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  transition->autorelease();
  return transition;
}

TransitionZoomFlipY* TransitionZoomFlipY::create(float duration, Scene* inScene) {
  // Up is the default here, where the X and angular variants take Right.
  return create(duration, inScene, Orientation::Up);
}

void TransitionZoomFlipY::onEnter() {
  TransitionSceneOriented::onEnter();
  runFlip({Orientation::Up, 90.0f, 90.0f, true, false});
}

}  // namespace engine
