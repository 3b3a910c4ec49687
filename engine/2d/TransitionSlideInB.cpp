#include "engine/2d/TransitionSlideInB.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/MoveBy.h"
#include "engine/base/Director.h"

namespace engine {

TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionSlideInB(), [&](TransitionSlideInB* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionSlideInB::makeAction() {
  return MoveBy::create(_duration, Vec2(0.0f, slideLength(_director->getWinSize().height)));
}

void TransitionSlideInB::placeInScene() {
  _inScene->setPosition(Vec2(0.0f, -slideLength(_director->getWinSize().height)));
}

}  // namespace engine
