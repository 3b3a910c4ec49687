// Opening the licences page: building the column of the whole licence table
// (the logo, the header and every entry's name and text pieces) and drawing its
// first frame, in a real 1280 x 800 window (Mesa's llvmpipe under Xvfb).
// "labels" counts the column's nodes and "column_points" its height.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "bench/support/ScratchFolder.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "shell/AppDelegate.h"
#include "shell/LicensesScene.h"
#include "ui/PEBaseScene.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;

// One window and director for the whole run, showing a plain scene to push
// the page over; null without a display.
engine::Director* director() {
  static engine::Director* made = []() -> engine::Director* {
    const std::string folder = halcybench::makeScratchFolder("licences");
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
      ::setenv(variable, folder.c_str(), 1);
    }
    if (glfwInit() != GLFW_TRUE) return nullptr;
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
    setResourceScaleFactor(2.0f);
    AppDelegate::getInstance()->setCurrentFontScaleFactor(1.0f);
    engine::Director* director = engine::Director::getInstance();
    auto* view =
        engine::GLViewImpl::createWithRect("licences bench", engine::Rect(0, 0, 1280, 800), 1.0f, false);
    if (view == nullptr) return nullptr;
    director->setOpenGLView(view);
    const engine::Size design = AppDelegate::designResolutionFor(1280, 800);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheet/spritesheet-tolva.plist");
    director->runWithScene(engine::Scene::create());
    director->mainLoop(kFrameTime);
    return director;
  }();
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
