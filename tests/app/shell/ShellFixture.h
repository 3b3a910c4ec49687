// The application object as the process entry starts it: launched in a
// 1280 x 800 window on the test display, on the fresh folders every test
// process gets, with the resources the build lays out.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "support/BuildPaths.h"

namespace shelltest {

// The text the defaults hold under the key, "" when none.
inline std::string stored(const std::string& key) {
  std::string value;
  platform::DefaultsStore::standard().read(key, value);
  return value;
}

class LaunchedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
  }

  // Launches the shared application object; false when the launch failed.
  bool launch() {
    app = AppDelegate::getInstance();
    if (app == nullptr || !app->applicationDidFinishLaunching()) return false;
    director = engine::Director::getInstance();
    // Kept until the director is gone: the renderer frees its GPU objects in
    // the window's context.
    view = director->getOpenGLView();
    view->retain();
    frames(1);
    return true;
  }

  void TearDown() override {
    PEAudio::end();
    if (engine::Director* running = engine::Director::existingInstance()) {
      running->end();
      running->mainLoop();
    }
    engine::PoolManager::destroyInstance();
    if (view != nullptr) view->release();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) director->mainLoop(1.0f / 60.0f);
  }

  AppDelegate* app = nullptr;
  engine::Director* director = nullptr;
  engine::GLView* view = nullptr;
};

}  // namespace shelltest
