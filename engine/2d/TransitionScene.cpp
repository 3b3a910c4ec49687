#include "engine/2d/TransitionScene.h"

#include <new>

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionScene(), [&](TransitionScene* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

TransitionScene::~TransitionScene() {
  releaseStartedActions();
  if (_inScene != nullptr) _inScene->release();
  if (_outScene != nullptr) _outScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
  if (!Scene::init()) return false;
  _duration = duration;
  _inScene = inScene;
  _inScene->retain();
  _outScene = _director->getRunningScene();
  if (_outScene == nullptr) {
    // An entered stand-in can run actions like any outgoing scene.
    _outScene = Scene::create();
    _outScene->onEnter();
  }
  _outScene->retain();
  chooseSceneOrder();
  return true;
}

Action* TransitionScene::runTransitionAction(Node* target, Action* action) {
  // The node is held too: a fade layer may leave the transition before its
  // action is stopped.
  target->retain();
  action->retain();
  _startedActions.emplace_back(target, action);
  return target->runAction(action);
}

void TransitionScene::stopStartedActions() {
  for (auto& [target, action] : _startedActions) target->stopAction(action);
  releaseStartedActions();
}

void TransitionScene::releaseStartedActions() {
  for (auto& [target, action] : _startedActions) {
    action->release();
    target->release();
  }
  _startedActions.clear();
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  _handedOver = false;
  _eventDispatcher->setEnabled(false);
  // Tolerated so a subclass that only wants to be recognised as a transition
  // can run without scenes.
  if (_outScene != nullptr) _outScene->onExitTransitionDidStart();
  if (_inScene != nullptr) _inScene->onEnter();
}

void TransitionScene::onExit() {
  Scene::onExit();
  _eventDispatcher->setEnabled(true);
  if (_outScene != nullptr) _outScene->onExit();
  if (_inScene == nullptr) return;
  // A scene the director dropped after the hand-over (another replacement in
  // the same frame) has already left and is not to be finished.
  if (_handedOver && _inScene->isRunning()) {
    _inScene->onEnterTransitionDidFinish();
    return;
  }
  // Replaced before handing over: the animation must not go on and call
  // finish() on a transition that is gone, and the incoming scene, which
  // will not be shown, leaves as it came.
  stopStartedActions();
  if (_inScene->isRunning()) _inScene->onExit();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (_sendCleanupToOutScene && _outScene != nullptr) _outScene->cleanup();
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  Scene::draw(renderer, transform, flags);
  Scene* first = _inSceneOnTop ? _outScene : _inScene;
  Scene* second = _inSceneOnTop ? _inScene : _outScene;
  if (first != nullptr) first->visit(renderer, transform, flags);
  if (second != nullptr) second->visit(renderer, transform, flags);
}

void TransitionScene::finish() {
  for (Scene* scene : {_inScene, _outScene}) {
    scene->setPosition(Vec2(0.0f, 0.0f));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setAdditionalTransform(nullptr);
  }
  _inScene->setVisible(true);
  _outScene->setVisible(false);
  schedule(static_cast<SEL_SCHEDULE>(&TransitionScene::switchToInScene), 0.0f);
}

void TransitionScene::revealInScene() {
  _inScene->setVisible(true);
  _outScene->setVisible(false);
}

void TransitionScene::switchToInScene(float /*delta*/) {
  unschedule(static_cast<SEL_SCHEDULE>(&TransitionScene::switchToInScene));
  // A transition that another scene replaced meanwhile (or that is itself the
  // outgoing scene of a newer transition) no longer owns the director's
  // place: handing over now would throw out whatever took it.
  if (_director->getRunningScene() != this) return;
  _handedOver = true;
  releaseStartedActions();
  _sendCleanupToOutScene = _director->isSendCleanupToScene();
  _director->replaceScene(_inScene);
  _outScene->setVisible(true);
}

}  // namespace engine
