#include "engine/2d/TransitionMoveInB.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"

namespace engine {

TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionMoveInB(), [&](TransitionMoveInB* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

void TransitionMoveInB::placeInScene() {
  const Size& size = _director->getWinSize();
  _inScene->setPosition(Vec2(0.0f, -size.height));
}

}  // namespace engine
