// The application's widgets in a real 800 × 431 window on the test display:
// frames stepped by hand at 60 per second, touches, mouse buttons, the wheel
// and keys sent through the window's own entry points, and every presented
// frame read back so tests can check pixels and keep screenshots.
#pragma once

#include <epoxy/gl.h>
// GLFW after epoxy, which must come before any GL header.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "engine/renderer/Image.h"
#include "platform/gpu/Layer.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "ui/PETouchConsumer.h"
#include "utils/PESpriteUtils.h"
#include "support/BuildPaths.h"

namespace uitest {

using engine::Size;
using engine::Vec2;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class AppWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 431;

  void SetUp() override {
    static const bool initialised = [] {
      if (glfwInit() != GLFW_TRUE) return false;
      std::atexit(glfwTerminate);
      return true;
    }();
    ASSERT_TRUE(initialised) << "no display to open a window on";
    const std::string resources = resourcesFolder();
    ::setenv("HALCY_RESOURCES", resources.c_str(), 1);
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths({resources});
    setResourceScaleFactor(2.0f);
    AppDelegate::getInstance()->setCurrentFontScaleFactor(1.0f);
    Settings::getInstance()->setFontName("");
    Settings::getInstance()->setAllowChangeFont(true);

    director = engine::Director::getInstance();
    director->setClock([this] { return now; });
    const Size windowPixels = windowSize();
    view = engine::GLViewImpl::createWithRect(
        "halcy ui test", engine::Rect(0, 0, windowPixels.width, windowPixels.height), 1.0f, false);
    ASSERT_NE(view, nullptr);
    // Kept until the director is gone: the renderer frees its GPU objects in
    // the window's context.
    view->retain();
    director->setOpenGLView(view);
    const Size design = designSize();
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
    GLFWwindow* window = view->getWindow();
    view->getMetalLayer()->setPresentHandler([this, window] {
      int width = 0, height = 0;
      glfwGetFramebufferSize(window, &width, &height);
      framePixels.assign(static_cast<size_t>(width) * height * 4, 0);
      frameWidth = width;
      frameHeight = height;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, framePixels.data());
      glfwSwapBuffers(window);
    });
    director->setClearColor(engine::Color4F(0, 0, 0, 1));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheet/spritesheet-tolva.plist");
    scene = engine::Scene::create();
    director->runWithScene(scene);
    frame();
    PEAudio::takeRequests();
  }

  void TearDown() override {
    setTouchConsumer(nullptr);
    // The audio engine's decoding workers read files through the file
    // utilities and post to the director: they end before either goes.
    PEAudio::end();
    if (engine::Director::existingInstance() != nullptr) {
      director->end();
      director->mainLoop();
    }
    engine::PoolManager::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    if (view != nullptr) view->release();
    engine::FileUtils::destroyInstance();
    Settings::getInstance()->setFontName("");
    Settings::getInstance()->setAllowChangeFont(true);
    AppDelegate::getInstance()->setCurrentFontScaleFactor(1.0f);
    PEAudio::takeRequests();
  }

  // The folder the application's resources are read from; fixtures of a
  // damaged installation hand another one.
  virtual std::string resourcesFolder() const { return HALCY_BUILD_RESOURCES_DIR; }

  // The window's size in pixels and the design resolution fitted to it;
  // fixtures of other windows override them.
  virtual Size windowSize() const { return Size(kWidth, kHeight); }
  virtual Size designSize() const { return windowSize(); }

  // One frame of 1/60 s. The running base scene clears the touch consumer
  // every frame; these bare scenes do it here.
  void frame() {
    setTouchConsumer(nullptr);
    now += std::chrono::microseconds(16667);
    director->mainLoop(1.0f / 60.0f);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Steps frames without clearing the touch consumer, as between the phases
  // of one gesture inside a frame.
  void step() {
    now += std::chrono::microseconds(16667);
    director->mainLoop(1.0f / 60.0f);
  }

  // Touches at points in the engine's coordinates (origin bottom left).
  void touches(void (engine::GLView::*phase)(int, const intptr_t[], const float[], const float[]),
               const std::vector<std::pair<int, Vec2>>& points) {
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const auto& [id, point] : points) {
      ids.push_back(id);
      xs.push_back(point.x);
      ys.push_back(windowSize().height - point.y);
    }
    (view->*phase)(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
  }
  void began(const Vec2& p, int id = 0) { touches(&engine::GLView::handleTouchesBegin, {{id, p}}); }
  void moved(const Vec2& p, int id = 0) {
    touches(static_cast<void (engine::GLView::*)(int, const intptr_t[], const float[], const float[])>(
                &engine::GLView::handleTouchesMove),
            {{id, p}});
  }
  void ended(const Vec2& p, int id = 0) { touches(&engine::GLView::handleTouchesEnd, {{id, p}}); }
  void cancelled(const Vec2& p, int id = 0) { touches(&engine::GLView::handleTouchesCancel, {{id, p}}); }

  // The mouse moved to the point and a button pressed and released there
  // (GLFW's numbering: 0 left, 1 right).
  void click(const Vec2& p, int button) {
    view->onGLFWMouseMoveCallBack(view->getWindow(), p.x, kHeight - p.y);
    view->onGLFWMouseCallBack(view->getWindow(), button, GLFW_PRESS, 0);
    view->onGLFWMouseCallBack(view->getWindow(), button, GLFW_RELEASE, 0);
  }
  void wheel(const Vec2& p, float dy) {
    view->onGLFWMouseMoveCallBack(view->getWindow(), p.x, kHeight - p.y);
    view->onGLFWMouseScrollCallback(view->getWindow(), 0, dy);
  }
  void key(engine::EventKeyboard::KeyCode code) {
    engine::EventKeyboard pressed(code, true);
    director->getEventDispatcher()->dispatchEvent(&pressed);
    engine::EventKeyboard released(code, false);
    director->getEventDispatcher()->dispatchEvent(&released);
  }

  // A pixel of the last presented frame, in the engine's coordinates.
  Rgb pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * frameWidth + x) * 4;
    if (at + 3 >= framePixels.size()) return {-1, -1, -1};
    return {framePixels[at], framePixels[at + 1], framePixels[at + 2]};
  }

  // Writes the last presented frame to the artifacts folder as a PNG.
  void screenshot(const std::string& name) {
    ::mkdir(HALCY_ARTIFACT_DIR, 0755);
    std::vector<unsigned char> flipped(framePixels.size());
    const size_t row = static_cast<size_t>(frameWidth) * 4;
    for (int y = 0; y < frameHeight; ++y) {
      std::copy(framePixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                framePixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                flipped.begin() + static_cast<std::ptrdiff_t>((frameHeight - 1 - y) * row));
    }
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(flipped.data(), static_cast<int64_t>(flipped.size()), frameWidth,
                                       frameHeight, 8, false));
    EXPECT_TRUE(image->saveToFile(std::string(HALCY_ARTIFACT_DIR) + "/" + name + ".png", true));
    image->release();
  }

  // A plain coloured block of the size at the point (lower left).
  static engine::LayerColor* block(const engine::Color4B& color, const Size& size) {
    return engine::LayerColor::create(color, size.width, size.height);
  }

  engine::Director* director = nullptr;
  engine::GLViewImpl* view = nullptr;
  engine::Scene* scene = nullptr;
  std::chrono::steady_clock::time_point now{};
  std::vector<unsigned char> framePixels;
  int frameWidth = 0;
  int frameHeight = 0;
};

}  // namespace uitest
