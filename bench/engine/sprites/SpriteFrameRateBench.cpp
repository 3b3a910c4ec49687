// Frames per second of N moving sprites in a real 1280 x 800 window, through
// the whole engine: director, scheduler, scene graph, renderer, Metal backend
// and GPU layer (Mesa's llvmpipe under Xvfb). Each benchmark draws a fixed
// window of frames after a warm-up; "fps" is frames over wall time and
// "allocs_per_frame" the heap allocations of a measured frame, which a steady
// frame keeps at zero. tools/sprite-bench.sh runs it beside SDL's testsprite2.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.h"
#include "BouncingSprites.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/desktop/GLViewImpl.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kWarmUpFrames = 30;

// One window and director for the whole run: made at the first benchmark.
engine::Director* director() {
  static engine::Director* made = [] {
    engine::Director* director = engine::Director::getInstance();
    auto* view = engine::GLViewImpl::createWithRect(
        "sprite bench", engine::Rect(0, 0, bench::kSceneWidth, bench::kSceneHeight), 1.0f, false);
    if (view == nullptr) return static_cast<engine::Director*>(nullptr);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(bench::kSceneWidth, bench::kSceneHeight, engine::ResolutionPolicy::SHOW_ALL);
    director->setClearColor(engine::Color4F(0.12f, 0.16f, 0.24f, 1.0f));
    return director;
  }();
  return made;
}

void BM_MovingSprites(benchmark::State& state) {
  engine::Director* d = director();
  engine::Scene* scene = d != nullptr ? bench::createBouncingSpriteScene(static_cast<std::size_t>(state.range(0)))
                                      : nullptr;
  if (scene == nullptr) {
    state.SkipWithError("no window or graphics device");
    return;
  }
  if (d->getRunningScene() == nullptr) {
    d->runWithScene(scene);
  } else {
    d->replaceScene(scene);
  }
  for (int i = 0; i < kWarmUpFrames; ++i) d->mainLoop(kFrameTime);

  const uint64_t allocationsBefore = bench::allocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) d->mainLoop(kFrameTime);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const uint64_t allocations = bench::allocationCount() - allocationsBefore;

  state.counters["fps"] = static_cast<double>(state.iterations()) / elapsed.count();
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["sprites"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MovingSprites)
    ->Arg(1000)->Iterations(600)
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingSprites)
    ->Arg(10000)->Iterations(300)
    ->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingSprites)
    ->Arg(50000)->Iterations(100)
    ->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
