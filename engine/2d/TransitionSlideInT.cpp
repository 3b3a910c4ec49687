#include "engine/2d/TransitionSlideInT.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/MoveBy.h"
#include "engine/base/Director.h"

namespace engine {

TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionSlideInT(), [&](TransitionSlideInT* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionSlideInT::makeAction() {
  return MoveBy::create(_duration, Vec2(0.0f, -slideLength(_director->getWinSize().height)));
}

void TransitionSlideInT::placeInScene() {
  _inScene->setPosition(Vec2(0.0f, slideLength(_director->getWinSize().height)));
}

}  // namespace engine
