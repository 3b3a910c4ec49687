#include "engine/2d/TransitionMoveInR.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionMoveInR(), [&](TransitionMoveInR* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

void TransitionMoveInR::placeInScene() {
  const Size& size = _director->getWinSize();
  _inScene->setPosition(Vec2(size.width, 0.0f));
}

}  // namespace engine
