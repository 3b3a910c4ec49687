#include "engine/2d/TransitionShrinkGrow.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/EaseOut.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"

namespace engine {

TransitionShrinkGrow* TransitionShrinkGrow::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionShrinkGrow(), [&](TransitionShrinkGrow* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionShrinkGrow::easeAction(ActionInterval* action) {
  return EaseOut::create(action, 2.0f);
}

void TransitionShrinkGrow::onEnter() {
  TransitionScene::onEnter();
  _inScene->setScale(0.001f);
  _outScene->setScale(1.0f);
  _inScene->setAnchorPoint(Vec2(2.0f / 3.0f, 0.5f));
  _outScene->setAnchorPoint(Vec2(1.0f / 3.0f, 0.5f));
  runTransitionAction(_inScene, easeAction(ScaleTo::create(_duration, 1.0f)));
  runTransitionAction(_outScene, Sequence::create(easeAction(ScaleTo::create(_duration, 0.01f)),
                                                  CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
