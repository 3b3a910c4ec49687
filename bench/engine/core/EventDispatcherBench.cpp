// Cost of routing one touch through 1,000 node-bound one-by-one listeners,
// with the order already known and with a re-sort of the scene graph first.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"

namespace {

constexpr int kGroups = 20;
constexpr int kNodesPerGroup = 50;  // 1,000 listening nodes in all

// A running scene of 20 groups of 50 nodes, each node with one listener
// that looks at the touch and lets it pass.
class TouchScene {
 public:
  TouchScene() {
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    director->setOpenGLView(view);
    view->release();
    scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();

    dispatcher = director->getEventDispatcher();
    for (int g = 0; g < kGroups; ++g) {
      engine::Node* group = engine::Node::create();
      scene->addChild(group, g % 3 - 1);
      for (int n = 0; n < kNodesPerGroup; ++n) {
        engine::Node* node = engine::Node::create();
        group->addChild(node, n % 5 - 2);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
          ++offered;
          return false;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
      }
    }
    touch.setTouchInfo(0, 100.0f, 100.0f);
    event.setEventCode(engine::EventTouch::EventCode::BEGAN);
    event.setTouches({&touch});
    dispatcher->dispatchEvent(&event);  // the first sort
  }

  ~TouchScene() {
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  engine::Director* director = nullptr;
  engine::Scene* scene = nullptr;
  engine::EventDispatcher* dispatcher = nullptr;
  engine::Touch touch;
  engine::EventTouch event;
  long offered = 0;
};

void BM_TouchThrough1000SortedListeners(benchmark::State& state) {
  TouchScene touchScene;
  for (auto _ : state) touchScene.dispatcher->dispatchEvent(&touchScene.event);
  state.SetItemsProcessed(state.iterations());
  state.counters["listeners offered"] =
      benchmark::Counter(static_cast<double>(touchScene.offered), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TouchThrough1000SortedListeners);

void BM_TouchThrough1000ListenersAfterDirtySort(benchmark::State& state) {
  TouchScene touchScene;
  for (auto _ : state) {
    // Every node is marked, so the dispatch walks the whole scene and re-sorts.
    touchScene.dispatcher->setDirtyForNode(touchScene.scene);
    touchScene.dispatcher->dispatchEvent(&touchScene.event);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["listeners offered"] =
      benchmark::Counter(static_cast<double>(touchScene.offered), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TouchThrough1000ListenersAfterDirtySort);

}  // namespace
