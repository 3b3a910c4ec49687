#include "engine/2d/TransitionSlideInL.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/EaseOut.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"

namespace engine {

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionSlideInL(), [&](TransitionSlideInL* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionSlideInL::easeAction(ActionInterval* action) {
  return EaseOut::create(action, 2.0f);
}

ActionInterval* TransitionSlideInL::makeAction() {
  return MoveBy::create(_duration, Vec2(slideLength(_director->getWinSize().width), 0.0f));
}

void TransitionSlideInL::placeInScene() {
  _inScene->setPosition(Vec2(-slideLength(_director->getWinSize().width), 0.0f));
}

void TransitionSlideInL::onEnter() {
  TransitionScene::onEnter();
  placeInScene();
  runTransitionAction(_inScene, easeAction(makeAction()));
  runTransitionAction(
      _outScene, Sequence::create(easeAction(makeAction()), CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
