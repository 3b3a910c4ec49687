#include "engine/2d/TransitionJumpZoom.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/JumpBy.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"

namespace engine {

TransitionJumpZoom* TransitionJumpZoom::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionJumpZoom(), [&](TransitionJumpZoom* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

void TransitionJumpZoom::onEnter() {
  TransitionScene::onEnter();
  const float width = _director->getWinSize().width;
  _inScene->setScale(0.5f);
  _inScene->setPosition(Vec2(width, 0.0f));
  _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
  _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));

  const float quarter = _duration * 0.25f;
  // Each scene gets a jump of its own: one action cannot run on two nodes.
  auto jump = [&] { return JumpBy::create(quarter, Vec2(-width, 0.0f), width * 0.25f, 2); };
  runTransitionAction(_outScene, Sequence::create(ScaleTo::create(quarter, 0.5f), jump(), nullptr));
  runTransitionAction(
      _inScene, Sequence::create(DelayTime::create(_duration * 0.5f), jump(), ScaleTo::create(quarter, 1.0f),
                                 CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
