/*
 * Sets up a flip with a tilt and leaves the running of it to runFlip in the base class. The base
 * onEnter comes first, so the transition has been entered before the flip starts.
 */
#include "engine/2d/TransitionFlipAngular.h"

#include <new>

namespace engine {

TransitionFlipAngular* TransitionFlipAngular::create(float duration, Scene* inScene,
                                                     Orientation orientation) {
  // A failed allocation returns null before anything is initialised.
  auto* transition = new (std::nothrow) TransitionFlipAngular();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  transition->autorelease();
  return transition;
}

TransitionFlipAngular* TransitionFlipAngular::create(float duration, Scene* inScene) {
  return create(duration, inScene, Orientation::Right);
}

void TransitionFlipAngular::onEnter() {
  TransitionSceneOriented::onEnter();
  runFlip({Orientation::Right, -45.0f, 45.0f, false, false});
}

}  // namespace engine
