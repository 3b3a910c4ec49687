#include "engine/2d/TransitionFlipY.h"

#include <new>

namespace engine {

TransitionFlipY* TransitionFlipY::create(float duration, Scene* inScene, Orientation orientation) {
  auto* transition = new (std::nothrow) TransitionFlipY();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  transition->autorelease();
  return transition;
}

TransitionFlipY* TransitionFlipY::create(float duration, Scene* inScene) {
  return create(duration, inScene, Orientation::Up);
}

void TransitionFlipY::onEnter() {
  TransitionSceneOriented::onEnter();
  runFlip({Orientation::Up, 90.0f, 90.0f, false, false});
}

}  // namespace engine
