// A stage moved into a scene with a physics world without gravity, as in the
// programming scene, running, with the world's contacts reaching the stage's
// handlers. A headless test has no running scene for scene-graph listeners, so
// the contacts come through a listener of fixed priority instead.
#pragma once

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"

namespace halcytest {

class PhysicsStage {
 public:
  explicit PhysicsStage(PEStage* stage) : _stage(stage) {
    _scene = engine::Scene::createWithPhysics();
    _scene->retain();
    _scene->onEnter();
    _scene->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
    stage->retain();
    stage->removeFromParent();
    _scene->addChild(stage);
    stage->release();
    stage->setRunning(true);
    _forward = engine::EventListenerPhysicsContact::create();
    _forward->onContactBegin = [stage](engine::PhysicsContact& contact) {
      return stage->onContactBegin(contact);
    };
    _forward->onContactSeparate = [stage](engine::PhysicsContact& contact) {
      stage->onContactSeparate(contact);
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    _dispatcherWasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    dispatcher->addEventListenerWithFixedPriority(_forward, 1);
  }

  // The hit events the steps queued are dropped, not run; the instances leave.
  ~PhysicsStage() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(_forward);
    dispatcher->setEnabled(_dispatcherWasEnabled);
    _stage->setRunning(false);
    while (PEMessageQueueItem* item = PEListenerManager::getInstance()->popEvent()) delete item;
    PEInstance::leaveAll();
    _scene->removeAllChildren();
    _scene->onExit();
    _scene->release();
  }

  PhysicsStage(const PhysicsStage&) = delete;
  PhysicsStage& operator=(const PhysicsStage&) = delete;

 private:
  PEStage* _stage;
  engine::Scene* _scene = nullptr;
  engine::EventListenerPhysicsContact* _forward = nullptr;
  bool _dispatcherWasEnabled = false;
};

}  // namespace halcytest
