#include "engine/2d/TransitionMoveInT.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionMoveInT(), [&](TransitionMoveInT* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

void TransitionMoveInT::placeInScene() {
  const Size& size = _director->getWinSize();
  _inScene->setPosition(Vec2(0.0f, size.height));
}

}  // namespace engine
