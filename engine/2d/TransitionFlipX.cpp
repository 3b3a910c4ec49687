/*
 * Starts the same base-class flip as TransitionFlipAngular, but with zero for both angles where
 * that one passes -45 and 45.
 */
#include "engine/2d/TransitionFlipX.h"

#include <new>

namespace engine {

TransitionFlipX* TransitionFlipX::create(float duration, Scene* inScene, Orientation orientation) {
  auto* transition = new (std::nothrow) TransitionFlipX();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  // The caller receives an autoreleased object and must retain it to keep it.
  transition->autorelease();
  return transition;
}

TransitionFlipX* TransitionFlipX::create(float duration, Scene* inScene) {
  return create(duration, inScene, Orientation::Right);
}

void TransitionFlipX::onEnter() {
  TransitionSceneOriented::onEnter();
  runFlip({Orientation::Right, 0.0f, 0.0f, false, false});
}

}  // namespace engine
