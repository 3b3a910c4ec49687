// Screens built on the base scene, running in the test window: a screen that
// counts its relayouts, reloads and unlocks, window resizes through the
// window system, and helpers to tap buttons and read button positions.
#pragma once

#include <algorithm>
#include <cmath>

#include "AppWindowFixture.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventListenerCustom.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PETimeUtils.h"
#include "support/SettingsFixtures.h"

namespace uitest {

class TestScreen : public PEBaseScene {
 public:
  static TestScreen* make(const Size& contentSize = Size::ZERO) {
    auto* screen = new TestScreen();
    if (!screen->init(contentSize)) {
      delete screen;
      return nullptr;
    }
    screen->autorelease();
    return screen;
  }

  std::string getClassName() override { return "TestScreen"; }
  engine::Color4B getBackgroundColor() override { return {40, 40, 120, 255}; }
  void relayout() override {
    ++relayouts;
    PEBaseScene::relayout();
  }
  void reload() override { ++reloads; }
  void onParentalControlChanged() override { ++parentalChanges; }
  void showLanguageMenu() override { menus.push_back("language"); }
  void showCloudMenu() override { menus.push_back("cloud"); }
  void showTuningMenu() override { menus.push_back("tuning"); }
  void onUnlock() override {
    ++unlocks;
    PEBaseScene::onUnlock();
  }

  int relayouts = 0;
  int reloads = 0;
  int unlocks = 0;
  int parentalChanges = 0;
  std::vector<std::string> menus;
};

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class BaseSceneTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    resizeCounter = director->getEventDispatcher()->addCustomEventListener(
        "glview_window_resized", [this](engine::EventCustom*) { ++resizeEvents; });
  }
  void TearDown() override {
    if (resizeCounter != nullptr) director->getEventDispatcher()->removeEventListener(resizeCounter);
    setMockTime("");
    halcytest::startSettingsWith(R"({"useCloud":1})");
    PEDialogBox::openDialogBoxes.clear();
    AppWindowTest::TearDown();
  }

  // A new test screen made the running scene.
  TestScreen* runScreen(const Size& contentSize = Size::ZERO) {
    TestScreen* screen = TestScreen::make(contentSize);
    director->replaceScene(PEBaseScene::createScene(screen));
    frames(2);
    return screen;
  }

  // Resizes the window through the window system, so the resize reaches the
  // screens the way a user's does. A loaded X server may take a while to
  // answer, so each poll waits up to 10 ms for an event, 5 s in all.
  void resizeWindow(int width, int height) {
    GLFWwindow* window = view->getWindow();
    glfwSetWindowSize(window, width, height);
    for (int i = 0; i < 500 && !view->getFrameSize().equals(Size(width, height)); ++i) {
      glfwWaitEventsTimeout(0.01);
    }
    ASSERT_TRUE(view->getFrameSize().equals(Size(width, height)))
        << "the window system did not resize the window to " << width << " x " << height;
    // Reports of the same resize that trail the first one arrive here too.
    for (int i = 0; i < 20; ++i) glfwPollEvents();
    frame();
  }

  // Replaces the running screen (pushed over one other) with a new test
  // screen: the stack keeps both, whatever the leaving screen does as it goes.
  void replaceExpectingTheStackKept() {
    ASSERT_EQ(director->getSceneCount(), 2u);
    TestScreen* replacement = TestScreen::make();
    director->replaceScene(PEBaseScene::createScene(replacement));
    frames(3);  // the replaced screen is gone now
    EXPECT_EQ(director->getSceneCount(), 2u);
    EXPECT_EQ(PEBaseScene::getRunningBaseScene(), replacement);
  }

  // The button's centre in window points.
  static Vec2 worldCentre(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
  }
  // The node's rectangle in window points.
  static engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2::ZERO);
    const Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  }
  void tap(const Vec2& p, int id) {
    began(p, id);
    ended(p, id);
    frame();
  }
  void tapOn(const engine::Node* node, int id) { tap(worldCentre(node), id); }

  // The window system may report one resize in more than one step; each
  // report is one event.
  int resizeEvents = 0;
  engine::EventListenerCustom* resizeCounter = nullptr;
};

}  // namespace uitest
