// Cost of one director frame with an empty scene and the stand-in services.
#include <benchmark/benchmark.h>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"

namespace {

void BM_DirectorFrameEmptyScene(benchmark::State& state) {
  engine::Director* director = engine::Director::getInstance();
  auto* view = new engine::GLView();
  director->setOpenGLView(view);
  view->release();
  director->runWithScene(engine::Scene::create());
  director->mainLoop();

  for (auto _ : state) director->mainLoop();
  state.SetItemsProcessed(state.iterations());

  director->end();
  director->mainLoop();
  engine::PoolManager::destroyInstance();
}
BENCHMARK(BM_DirectorFrameEmptyScene);

}  // namespace
