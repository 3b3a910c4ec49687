// One frame of a running stage crowded with overlapping instances: the
// physics step that reports their contacts to the stage, the "~onHitStay"
// posted for each of them and every instance's pose step. The events are
// taken out of the queue after each frame, as the interpreter's pass does.
#include <benchmark/benchmark.h>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_StageFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Director* director = engine::Director::getInstance();
  director->setAnimationInterval(kFrame);
  PEInstance::initVariableAccessors();
  engine::Scene* scene = engine::Scene::createWithPhysics();
  scene->retain();
  scene->onEnter();
  engine::PhysicsWorld* world = scene->getPhysicsWorld();
  world->setGravity(engine::Vec2(0, 0));
  world->setAutoStep(false);
  PEStage* stage = PEStage::create(nullptr, engine::Size(800, 431));
  scene->addChild(stage);
  // Without a running scene the stage's own listener hears nothing; this one
  // hands the world's contacts to the same handlers.
  engine::EventDispatcher* dispatcher = director->getEventDispatcher();
  const bool dispatcherWasEnabled = dispatcher->isEnabled();
  dispatcher->setEnabled(true);
  auto* forward = engine::EventListenerPhysicsContact::create();
  forward->onContactBegin = [stage](engine::PhysicsContact& contact) {
    return stage->onContactBegin(contact);
  };
  forward->onContactSeparate = [stage](engine::PhysicsContact& contact) {
    stage->onContactSeparate(contact);
  };
  dispatcher->addEventListenerWithFixedPriority(forward, 1);

  PECharacter* character = PECharacter::create(10000001, "Cat");
  character->retain();
  for (int n = 1; n <= 3; ++n) {
    PEPoseImage* pose = PEPoseImage::create("", 100000010 + n, "pose", true);
    pose->size = engine::Size(40, 20);
    character->setPoseImage(pose);
  }
  for (const char* event : {"~onHitEnter", "~onHitStay"}) {
    PEBlock* program = PEBlock::create(PEBlockKind::LISTENER, 0);
    program->setName(event);
    character->addProgram(program);
  }
  character->manualPose = false;
  stage->setRunning(true);
  // All in a pile of 120 × 60 points, so every instance touches many others.
  for (int i = 0; i < count; ++i) {
    PEInstance* instance = PEInstance::create(character, stage);
    instance->setPosition(400.0f + static_cast<float>(i % 10) * 8, 200.0f + static_cast<float>(i / 10) * 4);
    instance->manualPose = false;
    instance->updatePhysicsBody();
  }
  PEListenerManager* listeners = PEListenerManager::getInstance();
  auto drain = [listeners]() {
    int64_t events = 0;
    while (PEMessageQueueItem* item = listeners->popEvent()) {
      ++events;
      delete item;
    }
    return events;
  };
  world->step(kFrame);
  drain();
  int64_t events = 0;
  for (auto _ : state) {
    world->step(kFrame);
    stage->update(kFrame);
    events += drain();
  }
  state.counters["events/frame"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());

  dispatcher->removeEventListener(forward);
  dispatcher->setEnabled(dispatcherWasEnabled);
  stage->setRunning(false);
  PEInstance::leaveAll();
  listeners->clear();
  character->release();
  scene->removeAllChildren();
  scene->onExit();
  scene->release();
  PEObject::drainAutoreleasePool();
}

}  // namespace

BENCHMARK(BM_StageFrame)->Arg(100)->Unit(benchmark::kMicrosecond);
