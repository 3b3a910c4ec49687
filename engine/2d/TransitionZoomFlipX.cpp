/*
 * Sets up the zooming flip about the vertical axis, leaving the movement to runFlip() in the
 * shared base class.
 */
#include "engine/2d/TransitionZoomFlipX.h"

#include <new>

namespace engine {

TransitionZoomFlipX* TransitionZoomFlipX::create(float duration, Scene* inScene, Orientation orientation) {
  auto* transition = new (std::nothrow) TransitionZoomFlipX();
  // The nothrow new yields null when memory runs out, and the caller receives that null.
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  transition->autorelease();
  return transition;
}

TransitionZoomFlipX* TransitionZoomFlipX::create(float duration, Scene* inScene) {
  return create(duration, inScene, Orientation::Right);
}

void TransitionZoomFlipX::onEnter() {
  TransitionSceneOriented::onEnter();
  runFlip({Orientation::Right, 0.0f, 0.0f, true, false});
}

}  // namespace engine
