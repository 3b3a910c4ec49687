#include "engine/2d/TransitionRotoZoom.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/RotateBy.h"
#include "engine/2d/ScaleBy.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Spawn.h"

namespace engine {

TransitionRotoZoom* TransitionRotoZoom::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionRotoZoom(), [&](TransitionRotoZoom* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

void TransitionRotoZoom::onEnter() {
  TransitionScene::onEnter();
  constexpr float kSmallest = 0.001f;
  _inScene->setScale(kSmallest);
  _outScene->setScale(1.0f);
  _inScene->setAnchorPoint(Vec2(0.5f, 0.5f));
  _outScene->setAnchorPoint(Vec2(0.5f, 0.5f));

  const float half = _duration * 0.5f;
  Sequence* rotoZoom = Sequence::create(
      Spawn::create(ScaleBy::create(half, kSmallest), RotateBy::create(half, 720.0f), nullptr),
      DelayTime::create(half), nullptr);
  // The incoming scene plays the same movement backwards.
  runTransitionAction(_outScene, rotoZoom);
  runTransitionAction(_inScene,
                      Sequence::create(rotoZoom->reverse(), CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
