// The real 1280 x 800 window that the application's drawing benchmarks draw
// in (Mesa's llvmpipe under Xvfb), with a director showing a plain scene, the
// bundle's resources and user folders of the benchmark's own.
#pragma once

#include <GLFW/glfw3.h>
#include <stdlib.h>

#include <string>

#include "bench/support/ScratchFolder.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "shell/AppDelegate.h"
#include "utils/PESpriteUtils.h"

namespace halcybench {

// The director of a new window, after its first frame; null without a display.
inline engine::Director* openBenchWindow(const char* title, const std::string& resources, float frameTime) {
  const std::string folder = makeScratchFolder("window");
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    ::setenv(variable, folder.c_str(), 1);
  }
  if (glfwInit() != GLFW_TRUE) return nullptr;
  ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
  engine::FileUtils::getInstance()->setSearchPaths({resources});
  setResourceScaleFactor(2.0f);
  AppDelegate::getInstance()->setCurrentFontScaleFactor(1.0f);
  engine::Director* director = engine::Director::getInstance();
  auto* view = engine::GLViewImpl::createWithRect(title, engine::Rect(0, 0, 1280, 800), 1.0f, false);
  if (view == nullptr) return nullptr;
  director->setOpenGLView(view);
  const engine::Size design = AppDelegate::designResolutionFor(1280, 800);
  view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheet/spritesheet-tolva.plist");
  director->runWithScene(engine::Scene::create());
  director->mainLoop(frameTime);
  return director;
}

}  // namespace halcybench
