// Opening the licences page: building the column of the whole licence table
// (the logo, the header and every entry's name and text pieces) and drawing its
// first frame, in a real 1280 x 800 window (Mesa's llvmpipe under Xvfb).
// "labels" counts the column's nodes and "column_points" its height.
#include <benchmark/benchmark.h>

#include "bench/support/BenchWindow.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "shell/LicensesScene.h"
#include "ui/PEBaseScene.h"
#include "ui/PEScrollingLayer.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;

// One window and director for the whole run, showing a plain scene to push
// the page over; null without a display.
engine::Director* director() {
  static engine::Director* made =
      halcybench::openBenchWindow("licences bench", HALCY_BUILD_RESOURCES_DIR, kFrameTime);
  return made;
}

void BM_OpenLicensesPageWithTheWholeTable(benchmark::State& state) {
  engine::Director* d = director();
  if (d == nullptr) {
    state.SkipWithError("no window or graphics device");
    return;
  }
  double labels = 0;
  double height = 0;
  for (auto _ : state) {
    engine::Scene* scene = LicensesScene::createScene();
    d->pushScene(scene);
    d->mainLoop(kFrameTime);
    state.PauseTiming();
    if (auto* page = dynamic_cast<LicensesScene*>(PEBaseScene::fromScene(scene))) {
      labels = static_cast<double>(page->getScrollingLayer()->innerNode->getChildrenCount());
      height = page->getScrollingLayer()->getScrollRect().size.height;
    }
    d->popScene();
    d->mainLoop(kFrameTime);
    d->mainLoop(kFrameTime);
    state.ResumeTiming();
  }
  state.counters["labels"] = labels;
  state.counters["column_points"] = height;
}
BENCHMARK(BM_OpenLicensesPageWithTheWholeTable)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
