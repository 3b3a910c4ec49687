// The action manager stepping 10,000 running nodes, each with a sequence, one
// frame of 1/60 s per iteration: once with sequences that stay in one member
// (the plain per-frame cost), once with short sequences repeated for ever, so
// members end, callbacks fire and cycles restart all the time.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/Node.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/RotateBy.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;

class NodesFixture {
 public:
  NodesFixture() {
    director = engine::Director::getInstance();
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      engine::Node* node = engine::Node::create();
      node->retain();
      node->onEnter();
      nodes.push_back(node);
    }
  }
  ~NodesFixture() {
    for (engine::Node* node : nodes) {
      node->stopAllActions();
      node->onExit();
      node->release();
    }
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  engine::Director* director = nullptr;
  std::vector<engine::Node*> nodes;
};

void BM_ActionManagerStepsLongSequences(benchmark::State& state) {
  NodesFixture fixture;
  for (engine::Node* node : fixture.nodes) {
    // Long enough that no member ends while the benchmark runs.
    node->runAction(engine::Sequence::create(engine::MoveBy::create(1.0e6f, engine::Vec2(100.0f, 50.0f)),
                                             engine::RotateBy::create(1.0e6f, 90.0f),
                                             engine::FadeTo::create(1.0e6f, 0), nullptr));
  }
  engine::ActionManager* manager = fixture.director->getActionManager();
  for (auto _ : state) manager->update(kFrame);
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ActionManagerStepsLongSequences)->Unit(benchmark::kMillisecond);

void BM_ActionManagerStepsRepeatingSequences(benchmark::State& state) {
  NodesFixture fixture;
  int callbacks = 0;
  for (engine::Node* node : fixture.nodes) {
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.1f, engine::Vec2(1.0f, 0.0f)),
                                 engine::CallFunc::create([&callbacks] { ++callbacks; }),
                                 engine::DelayTime::create(0.05f), nullptr)));
  }
  engine::ActionManager* manager = fixture.director->getActionManager();
  for (auto _ : state) manager->update(kFrame);
  benchmark::DoNotOptimize(callbacks);
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ActionManagerStepsRepeatingSequences)->Unit(benchmark::kMillisecond);

}  // namespace
