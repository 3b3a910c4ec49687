#include "engine/2d/TransitionMoveInL.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/EaseOut.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"

namespace engine {

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionMoveInL(), [&](TransitionMoveInL* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionMoveInL::makeAction() { return MoveTo::create(_duration, Vec2(0.0f, 0.0f)); }

ActionInterval* TransitionMoveInL::easeAction(ActionInterval* action) {
  return EaseOut::create(action, 2.0f);
}

void TransitionMoveInL::placeInScene() { _inScene->setPosition(Vec2(-_director->getWinSize().width, 0.0f)); }

void TransitionMoveInL::onEnter() {
  TransitionScene::onEnter();
  placeInScene();
  runTransitionAction(
      _inScene, Sequence::create(easeAction(makeAction()), CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
