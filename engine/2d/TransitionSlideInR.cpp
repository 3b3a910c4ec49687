#include "engine/2d/TransitionSlideInR.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/MoveBy.h"
#include "engine/base/Director.h"

namespace engine {

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionSlideInR(), [&](TransitionSlideInR* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionSlideInR::makeAction() {
  return MoveBy::create(_duration, Vec2(-slideLength(_director->getWinSize().width), 0.0f));
}

void TransitionSlideInR::placeInScene() {
  _inScene->setPosition(Vec2(slideLength(_director->getWinSize().width), 0.0f));
}

}  // namespace engine
