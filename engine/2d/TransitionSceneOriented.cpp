#include "engine/2d/TransitionSceneOriented.h"

#include <new>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Hide.h"
#include "engine/2d/OrbitCamera.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Show.h"
#include "engine/2d/Spawn.h"

namespace engine {

namespace {

// A camera orbit of radius 1 about the node, turning only about the Z axis.
OrbitCamera* orbit(float duration, float angleZ, float deltaAngleZ, float angleX) {
  return OrbitCamera::create(duration, 1.0f, 0.0f, angleZ, deltaAngleZ, angleX, 0.0f);
}

}  // namespace

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* inScene,
                                                         Orientation orientation) {
  auto* transition = new (std::nothrow) TransitionSceneOriented();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, orientation);
  transition->autorelease();
  return transition;
}

bool TransitionSceneOriented::initWithDuration(float duration, Scene* inScene, Orientation orientation) {
  const bool initialised = TransitionScene::initWithDuration(duration, inScene);
  _orientation = orientation;
  return initialised;
}

void TransitionSceneOriented::runFlip(const Flip& flip) {
  const bool matches = _orientation == flip.turning;
  const float inAngleZ = matches ? 270.0f : 90.0f;
  const float deltaZ = matches ? 90.0f : -90.0f;
  const float half = _duration * 0.5f;

  _inScene->setVisible(false);
  if (flip.zoom) _inScene->setScale(0.5f);

  FiniteTimeAction* turnIn = orbit(half, inAngleZ, deltaZ, flip.inAngleX);
  FiniteTimeAction* turnOut = orbit(half, 0.0f, deltaZ, flip.outAngleX);
  if (flip.zoom) {
    turnIn = Spawn::create(turnIn, ScaleTo::create(half, 1.0f), Show::create(), nullptr);
    turnOut = Spawn::create(turnOut, ScaleTo::create(half, 0.5f), nullptr);
  }

  Vector<FiniteTimeAction*> inSteps{DelayTime::create(half)};
  if (!flip.zoom) inSteps.pushBack(Show::create());
  inSteps.pushBack(turnIn);
  if (flip.showAgain) inSteps.pushBack(Show::create());
  inSteps.pushBack(CallFunc::create([this] { finish(); }));

  runTransitionAction(_inScene, Sequence::create(inSteps));
  runTransitionAction(_outScene, Sequence::create(turnOut, Hide::create(), DelayTime::create(half), nullptr));
}

}  // namespace engine
