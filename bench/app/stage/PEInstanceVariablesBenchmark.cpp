// Reading and writing instance variables sits in the interpreter's hot path:
// every VARIABLE block of an instance variable and every built-in that moves
// an instance through "x" or "y" goes through these calls. Scalar reads of an
// ordinary variable hand out an autoreleased copy, so the pool is drained as
// the interpreter drains it, after a pass of many blocks.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"

namespace {

// Copies made by reads are given back every this many calls.
constexpr int kPass = 1024;

class StageSetup {
 public:
  StageSetup() {
    engine::Director::getInstance()->setAnimationInterval(1.0f / 60.0f);
    PEInstance::initVariableAccessors();
    scene = engine::Scene::create();
    scene->retain();
    scene->onEnter();
    PEStage* stage = PEStage::create(nullptr, engine::Size(800, 431));
    scene->addChild(stage);
    character = PECharacter::create(10000001, "Cat");
    character->retain();
    PEPoseImage* pose = PEPoseImage::create("", 100000011, "pose", true);
    pose->size = engine::Size(40, 20);
    character->setPoseImage(pose);
    instance = PEInstance::create(character, stage);
    value = PEValue::create();
    value->retain();
    value->setNumber(123.5);
    instance->setVariableValue("score", value);
    PEObject::drainAutoreleasePool();
  }
  ~StageSetup() {
    PEInstance::leaveAll();
    value->release();
    character->release();
    scene->removeAllChildren();
    scene->onExit();
    scene->release();
    PEObject::drainAutoreleasePool();
  }

  engine::Scene* scene;
  PECharacter* character;
  PEInstance* instance;
  PEValue* value;
};

void BM_GetVariableValue(benchmark::State& state, const char* name) {
  StageSetup setup;
  int calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.instance->getVariableValue(name));
    if (++calls == kPass) {
      PEObject::drainAutoreleasePool();
      calls = 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SetVariableValue(benchmark::State& state, const char* name) {
  StageSetup setup;
  // Values made beforehand, each a different number, so every call stores a
  // new one as a moving instance does.
  std::vector<PEValue*> values;
  for (int i = 0; i < 64; ++i) {
    PEValue* value = PEValue::create();
    value->setNumber(i * 10.5);
    value->retain();
    values.push_back(value);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.instance->setVariableValue(name, values[next]));
    next = (next + 1) % values.size();
  }
  for (PEValue* value : values) value->release();
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_GetVariableValue, builtin_x, "x");
BENCHMARK_CAPTURE(BM_GetVariableValue, user_score, "score");
BENCHMARK_CAPTURE(BM_SetVariableValue, builtin_x, "x");
BENCHMARK_CAPTURE(BM_SetVariableValue, user_score, "score");

}  // namespace
