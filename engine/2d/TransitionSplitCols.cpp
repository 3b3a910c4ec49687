#include "engine/2d/TransitionSplitCols.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/EaseInOut.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/SplitCols.h"
#include "engine/2d/StopGrid.h"
#include "engine/2d/TransitionGridProxy.h"

namespace engine {

namespace {

constexpr unsigned int kStrips = 3;

}  // namespace

TransitionSplitCols* TransitionSplitCols::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionSplitCols(), [&](TransitionSplitCols* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

TransitionSplitCols::TransitionSplitCols() : _gridProxy(NodeGrid::create()) { _gridProxy->retain(); }

TransitionSplitCols::~TransitionSplitCols() { _gridProxy->release(); }

ActionInterval* TransitionSplitCols::makeAction() { return SplitCols::create(_duration * 0.5f, kStrips); }

ActionInterval* TransitionSplitCols::easeAction(ActionInterval* action) {
  return EaseInOut::create(action, 3.0f);
}

void TransitionSplitCols::retargetToInScene() { _gridProxy->setTarget(_inScene); }

void TransitionSplitCols::onEnter() {
  TransitionScene::onEnter();
  transition_grid::enter(_gridProxy, _outScene);
  ActionInterval* split = makeAction();
  Sequence* apartAndTogether =
      Sequence::create(split, CallFunc::create([this] { retargetToInScene(); }), split->reverse(), nullptr);
  runTransitionAction(_gridProxy,
                      Sequence::create(easeAction(apartAndTogether), CallFunc::create([this] { finish(); }),
                                       StopGrid::create(), nullptr));
}

void TransitionSplitCols::onExit() {
  transition_grid::exit(_gridProxy);
  TransitionScene::onExit();
}

void TransitionSplitCols::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  Scene::draw(renderer, transform, flags);
  _gridProxy->visit(renderer, transform, flags);
}

}  // namespace engine
