// A child's flows through the whole application: the application object
// launched as the process entry launches it (its own 1280 x 800 window, the
// resources the build lays out, the fresh folders of the test process, the
// language of the desktop), driven only through the window's input callbacks
// at the places where the scene draws its buttons, with real frames stepped
// one by one. Every screen a flow passes is photographed from the window into
// artifacts/flows/.
#pragma once

// Epoxy before GLFW's GL header.
#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "engine/renderer/Image.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "platform/gpu/Layer.h"
#include "shell/AppDelegate.h"
#include "shell/ScriptedRunReport.h"
#include "sound/PEAudio.h"
#include "support/BuildPaths.h"
#include "support/HomeVisits.h"
#include "support/WindowInput.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboardButton.h"

namespace flowtest {

using engine::Vec2;

// Something the running scene shows that a child can press or read.
struct Shown {
  engine::Node* node = nullptr;
  // "button", "item" (a menu item), "input", "key" (of the on-screen
  // keyboard) or "label".
  std::string kind;
  std::string text;
  bool enabled = true;
  // In window pixels, from the window's top-left corner.
  float left = 0, top = 0, width = 0, height = 0;
  Vec2 centre() const { return Vec2(left + width / 2, top + height / 2); }
  explicit operator bool() const { return node != nullptr; }
};

// The node shown as `kind` over the box between two corners in window pixels.
inline Shown shownBetween(engine::Node* node, const std::string& kind, const Vec2& a, const Vec2& b) {
  Shown s;
  s.node = node;
  s.kind = kind;
  s.left = std::min(a.x, b.x);
  s.top = std::min(a.y, b.y);
  s.width = std::abs(b.x - a.x);
  s.height = std::abs(b.y - a.y);
  return s;
}

inline bool shownInHierarchy(const engine::Node* node) { return ScriptedRunReport::shownInHierarchy(node); }

inline std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

class FlowTest : public ::testing::TestWithParam<std::string> {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;

  // The language of the desktop the application starts on: "en" or "ja".
  std::string language() const { return GetParam(); }
  bool japanese() const { return language() == "ja"; }

  void SetUp() override {
    ::setenv("LANGUAGE", language().c_str(), 1);
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
    shots_ = std::string(HALCY_ARTIFACT_DIR) + "/flows/";
    std::filesystem::create_directories(shots_);
  }

  void TearDown() override {
    for (int i = 0; i < 3 && engine::Director::existingInstance() != nullptr; ++i) release();
    PEAudio::end();
    if (engine::Director* running = engine::Director::existingInstance()) {
      EXPECT_EQ(running->getUnmarkedChanges(), 0u) << "frames changed what they draw without a noted scene change";
      running->end();
      running->mainLoop();
    }
    engine::PoolManager::destroyInstance();
    if (view != nullptr) view->release();
    view = nullptr;
  }

  // Launches the application object as the process entry does; false when
  // the launch failed.
  bool launch() {
    app = AppDelegate::getInstance();
    if (app == nullptr || !app->applicationDidFinishLaunching()) return false;
    director = engine::Director::getInstance();
    // Every frame is visited, and one that would draw anything new without a
    // noted scene change (a stale screen outside the tests) is counted.
    director->setChecksUnvisitedFrames(true);
    view = dynamic_cast<engine::GLViewImpl*>(director->getOpenGLView());
    if (view == nullptr) return false;
    // Kept until the director is gone: the renderer frees its GPU objects in
    // the window's context.
    view->retain();
    input = std::make_unique<halcytest::WindowInput>(view);
    // Frames go to the window as before; the one a screenshot asks for is
    // read back on its way.
    GLFWwindow* window = view->getWindow();
    view->getMetalLayer()->setPresentHandler([this, window] {
      if (readNextFrame_) {
        int width = 0, height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
        pixelsWidth_ = width;
        pixelsHeight_ = height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        readNextFrame_ = false;
      }
      glfwSwapBuffers(window);
    });
    frame();
    return true;
  }

  // A machine where the terms were agreed to and the player exists, been to
  // the home menu before and asked the recommendations to stay closed: the
  // launch, the title screen and the player list lead to the home menu.
  void launchToHome(const std::string& player) {
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->setAgreed(true);
    ASSERT_TRUE(platform::createDirectories(delegate->getUserFolder(player) + "/userdata"));
    halcytest::markHomeVisited(delegate->getUser(player));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
    const Shown start = find("label", tr("Touch the screen to start!"));
    ASSERT_TRUE(start) << report();
    click(start);
    ASSERT_TRUE(arrive("WelcomeExistingPlayerScene")) << screenName();
    ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", player)); }, 10)) << report();
    click("button", player);
    ASSERT_TRUE(arrive("HomeScene")) << screenName();
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 10)) << report();
    expectStill("the home menu");
  }

  // From the home menu: "New work", and the first work of the list it opens
  // (the plain new work; the works' names come with the shipped works, in the
  // language the application speaks). Photographed as `shot` once the list
  // has slid in.
  void startNewWork(const std::string& shot) {
    click("button", tr("New work"));
    std::vector<Shown> starts;
    const auto listStarts = [&] {
      starts.clear();
      for (const Shown& s : shownIn(dialogs().empty() ? nullptr : dialogs().back())) {
        if (s.kind == "button" && !s.text.empty()) starts.push_back(s);
      }
      return starts.size() >= 3;
    };
    ASSERT_TRUE(until(listStarts, 10)) << report();
    frames(40);
    listStarts();
    if (!shot.empty()) screenshot(shot);
    const bool japaneseNow = app->getLanguage() == engine::LanguageType::JAPANESE;
    EXPECT_EQ(starts[0].text, japaneseNow ? "あたらしい さくひん" : "New work");
    click(starts[0]);
  }

  // ---- Frames ---------------------------------------------------------------

  // One frame of the run loop: the director's frame, then the window's
  // events, then the rest of the frame's sixtieth of a second, as the run
  // loop waits it out. Work on other threads (the sounds prepared behind the
  // Loading box when Play is pressed, the copy of a work) takes real time,
  // and a frame with nothing new to draw is over in a millisecond: counted
  // without the wait, twenty frames would be gone before such work is done.
  void frame() {
    const auto start = std::chrono::steady_clock::now();
    director->mainLoop(1.0f / 60.0f);
    if (engine::Director::existingInstance() != nullptr) view->pollEvents();
    std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / 60));
  }
  void frames(int count) {
    for (int i = 0; i < count && engine::Director::existingInstance() != nullptr; ++i) frame();
  }
  // Frames until the condition holds, at most `seconds` of real time (worker
  // threads and the sound device go on meanwhile); whether it holds.
  bool until(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
      if (std::chrono::steady_clock::now() > end || engine::Director::existingInstance() == nullptr) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A screen at rest draws nothing: once what it was doing has ended (ten
  // frames in a row drew nothing, within five seconds), `count` more frames
  // draw none either. A frame drawn there is a screen that costs a child's
  // machine its work for nothing (a cursor or arrow that blinks on a screen
  // that should not have one, something set anew every frame).
  void expectStill(const std::string& what, int count = 120) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int quiet = 0;
    while (quiet < 10 && std::chrono::steady_clock::now() < end && engine::Director::existingInstance() != nullptr) {
      const uint32_t drawn = director->getDrawnFrames();
      frame();
      quiet = director->getDrawnFrames() == drawn ? quiet + 1 : 0;
    }
    ASSERT_EQ(quiet, 10) << what << " never came to rest";
    const uint32_t before = director->getDrawnFrames();
    frames(count);
    EXPECT_EQ(director->getDrawnFrames() - before, 0u) << what << " at rest drew frames";
  }

  // Frames until no "Loading" box shows; whether it went. Pressing Play
  // prepares a work's sounds behind one, and the box takes every touch while
  // it is up.
  bool loaded(double seconds = 20) {
    return until([&] { return !showsTextPart(tr("Loading")); }, seconds);
  }

  // ---- The running screen ---------------------------------------------------

  PEBaseScene* screen() const { return PEBaseScene::getRunningBaseScene(); }
  std::string screenName() const {
    PEBaseScene* running = screen();
    return running != nullptr ? running->getClassName() : "(none)";
  }
  bool inTransition() const {
    return dynamic_cast<engine::TransitionScene*>(director->getRunningScene()) != nullptr;
  }
  // Frames until the named screen runs and no transition is under way, then
  // a second more for its fades and slides; false when it never comes.
  bool arrive(const std::string& className, double seconds = 20) {
    const bool came = until([&] { return screenName() == className && !inTransition(); }, seconds);
    if (came) frames(20);
    return came && screenName() == className;
  }
  // The open dialog boxes, oldest first.
  static std::vector<PEDialogBox*> dialogs() {
    std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
    return PEDialogBox::openDialogBoxes;
  }

  // Everything pressable and every label the running scene shows.
  std::vector<Shown> shown() const {
    std::vector<Shown> found;
    if (engine::Scene* scene = director->getRunningScene()) collect(scene, found);
    return found;
  }
  // A file's whole text, "" when it cannot be read.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Everything shown below the node.
  std::vector<Shown> shownIn(engine::Node* node) const {
    std::vector<Shown> found;
    if (node != nullptr && shownInHierarchy(node)) collect(node, found);
    return found;
  }
  // The first shown thing of the kind whose text is `text` (exactly), or an
  // empty one; in the latest dialog box when `inDialog`.
  Shown find(const std::string& kind, const std::string& text, bool inDialog = false) const {
    const std::vector<Shown> all = inDialog ? shownIn(dialogs().empty() ? nullptr : dialogs().back()) : shown();
    for (const Shown& s : all) {
      if (s.kind == kind && s.text == text) return s;
    }
    return {};
  }
  // The first node of the class in the running scene, or null.
  template <typename T>
  T* findNode() const {
    std::vector<engine::Node*> open;
    if (engine::Scene* scene = director->getRunningScene()) open.push_back(scene);
    while (!open.empty()) {
      engine::Node* node = open.back();
      open.pop_back();
      if (auto* found = dynamic_cast<T*>(node)) return found;
      for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    return nullptr;
  }
  // How many pixels of the last screenshot inside the box (a few pixels in
  // from its edges) are not close to white.
  int colouredPixels(const Shown& box) const {
    int count = 0;
    for (int y = static_cast<int>(box.top) + 6; y < static_cast<int>(box.top + box.height) - 6; ++y) {
      for (int x = static_cast<int>(box.left) + 6; x < static_cast<int>(box.left + box.width) - 6; ++x) {
        const Rgb c = pixelAt(x, y);
        if (c.r >= 0 && (c.r < 200 || c.g < 200 || c.b < 200)) ++count;
      }
    }
    return count;
  }
  // The keys of the on-screen keyboard now shown.
  std::vector<Shown> keys() const {
    std::vector<Shown> found;
    for (const Shown& s : shown()) {
      if (s.kind == "key") found.push_back(s);
    }
    return found;
  }
  // The on-screen key of that kind (PEKeyboardButton::Kind), or an empty one.
  Shown keyOfKind(int kind) const {
    for (const Shown& s : keys()) {
      if (static_cast<PEKeyboardButton*>(s.node)->m_kind == kind) return s;
    }
    return {};
  }
  // The texts of every label shown.
  std::set<std::string> labelTexts() const {
    std::set<std::string> texts;
    for (const Shown& s : shown()) {
      if (s.kind == "label" && !s.text.empty()) texts.insert(s.text);
    }
    return texts;
  }
  // Whether some label shows the text.
  bool showsText(const std::string& text) const { return static_cast<bool>(find("label", text)); }
  // Whether some label's text holds the part.
  bool showsTextPart(const std::string& part) const {
    for (const Shown& s : shown()) {
      if (s.kind == "label" && s.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  Shown describe(engine::Node* node, const std::string& kind) const {
    const engine::Size size = node->getContentSize();
    return shownBetween(node, kind, input->nodePixels(node, Vec2::ZERO),
                        input->nodePixels(node, Vec2(size.width, size.height)));
  }

  // What the running screen shows, one line each, for a failure's message.
  std::string report() const { return ScriptedRunReport::describeRunningScene(); }

  // ---- Input ----------------------------------------------------------------

  // A click of the left button at the window pixel: the pointer moves there,
  // the button goes down for a frame and comes up.
  void clickAt(const Vec2& pixels) {
    input->moveTo(pixels);
    input->press();
    frame();
    input->release();
    frame();
  }
  void click(const Shown& shown) { clickAt(shown.centre()); }
  // Clicks the shown thing of the kind and text; fails the test when the
  // screen does not show it, enabled, inside the window.
  void click(const std::string& kind, const std::string& text, bool inDialog = false) {
    const Shown s = find(kind, text, inDialog);
    ASSERT_TRUE(s) << "no " << kind << " \"" << text << "\" on " << screenName() << "\n" << report();
    ASSERT_TRUE(s.enabled) << kind << " \"" << text << "\" is disabled";
    ASSERT_TRUE(inWindow(s.centre())) << kind << " \"" << text << "\" lies outside the window";
    click(s);
  }
  // Clicks a button the scene keeps, where it is drawn.
  void clickButton(PEButton* button, const std::string& what) {
    ASSERT_NE(button, nullptr) << "no " << what << " button";
    ASSERT_TRUE(shownInHierarchy(button)) << what << " is hidden";
    const Shown s = describe(button, "button");
    ASSERT_TRUE(inWindow(s.centre())) << what << " lies outside the window";
    click(s);
  }
  // The left button pressed at one pixel, moved to another in `steps` moves
  // with a frame after each, held there for a frame, and released.
  void dragPixels(const Vec2& from, const Vec2& to, int steps = 12,
                  const std::function<void(int)>& during = nullptr) {
    input->moveTo(from);
    input->press();
    frame();
    for (int i = 1; i <= steps; ++i) {
      input->moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frame();
      if (during) during(i);
    }
    frame();
    input->release();
    frame();
  }
  // Lets go of whatever a failed step left held.
  void release() {
    if (input == nullptr || engine::Director::existingInstance() == nullptr) return;
    input->release();
    frame();
  }
  static bool inWindow(const Vec2& p) { return p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight; }

  // ---- Screenshots ----------------------------------------------------------

  // The next presented frame, written as flows/<language>-<flow>-<NN>-<name>.png.
  void screenshot(const std::string& name) {
    readNextFrame_ = true;
    pixels_.clear();
    // A frame that would show nothing new is not presented, and what the
    // window shows cannot be read back from it then: as for the engine's own
    // screen capture, the frame read is drawn whatever it holds.
    director->requestRedraw();
    frame();
    if (pixels_.empty()) {
      ADD_FAILURE() << "no frame was presented for " << name;
      return;
    }
    std::vector<unsigned char> flipped(pixels_.size());
    const size_t row = static_cast<size_t>(pixelsWidth_) * 4;
    for (int y = 0; y < pixelsHeight_; ++y) {
      std::copy(pixels_.begin() + static_cast<std::ptrdiff_t>(y * row),
                pixels_.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                flipped.begin() + static_cast<std::ptrdiff_t>((pixelsHeight_ - 1 - y) * row));
    }
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++shotCount_);
    const std::string path = shots_ + language() + "-" + flowName_ + "-" + number + "-" + name + ".png";
    auto* image = new engine::Image();
    if (image->initWithRawData(flipped.data(), static_cast<int64_t>(flipped.size()), pixelsWidth_, pixelsHeight_, 8,
                               false)) {
      EXPECT_TRUE(image->saveToFile(path, true)) << path;
    }
    image->release();
  }
  // The colour of a window pixel (y from the top) in the last screenshot.
  struct Rgb {
    int r = -1, g = -1, b = -1;
  };
  Rgb pixelAt(int x, int y) const {
    const int row = pixelsHeight_ - 1 - y;
    const size_t at = (static_cast<size_t>(row) * pixelsWidth_ + x) * 4;
    if (x < 0 || row < 0 || at + 3 >= pixels_.size()) return {};
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }

  void setFlowName(const std::string& name) {
    flowName_ = name;
    shotCount_ = 0;
  }

  // Back, screen after screen, to the home menu.
  void backToHome() {
    for (int i = 0; i < 3 && screenName() != "HomeScene"; ++i) {
      const std::string leaving = screenName();
      clickButton(screen()->getBackButton(), "Back");
      until([&] { return screenName() != leaving && !inTransition(); }, 5);
    }
    ASSERT_TRUE(arrive("HomeScene")) << screenName();
  }

  AppDelegate* app = nullptr;
  engine::Director* director = nullptr;
  engine::GLViewImpl* view = nullptr;
  std::unique_ptr<halcytest::WindowInput> input;

 private:
  void collect(engine::Node* node, std::vector<Shown>& found) const {
    if (!node->isVisible()) return;
    bool enabled = true;
    const char* kind = ScriptedRunReport::kindOf(node, enabled);
    if (kind == nullptr) {
      if (auto* label = dynamic_cast<engine::Label*>(node)) {
        Shown s = describe(node, "label");
        s.text = oneLine(label->getString());
        found.push_back(s);
      }
    }
    if (kind != nullptr) {
      Shown s = describe(node, kind);
      s.text = ScriptedRunReport::firstLabelText(node);
      // A box shows what was typed, or its placeholder while it is empty.
      if (auto* box = dynamic_cast<PEInputBox*>(node)) {
        engine::Label* typed = box->getTextLabel();
        engine::Label* placeholder = box->getPlaceholderLabel();
        if (typed != nullptr && typed->isVisible() && !typed->getString().empty()) {
          s.text = oneLine(typed->getString());
        } else if (placeholder != nullptr && placeholder->isVisible()) {
          s.text = oneLine(placeholder->getString());
        }
      }
      s.enabled = enabled;
      found.push_back(s);
    }
    for (engine::Node* child : node->getChildren()) collect(child, found);
  }

  std::string shots_;
  std::string flowName_ = "flow";
  int shotCount_ = 0;
  bool readNextFrame_ = false;
  std::vector<unsigned char> pixels_;
  int pixelsWidth_ = 0;
  int pixelsHeight_ = 0;

 protected:
  // The button or item of the latest dialog box that reads `text`, clicked
  // once the box shows it; the box photographed as `shot` before.
  void press(const std::string& text, const std::string& shot = "") {
    Shown s;
    ASSERT_TRUE(until(
        [&] {
          s = find("button", text, true);
          if (!s) s = find("item", text, true);
          return static_cast<bool>(s) && s.enabled;
        },
        10))
        << "no \"" << text << "\" in the dialog\n"
        << report();
    frames(20);
    if (!shot.empty()) screenshot(shot);
    click(s);
  }
  // The done dialog of an operation, under its title, within `seconds`: its
  // message read, photographed, closed with its OK.
  std::string done(const std::string& title, const std::string& shot, double seconds = 10) {
    std::string message;
    const bool shows = until(
        [&] {
          if (dialogs().empty() || !find("button", "OK", true)) return false;
          PEDialogBox* box = dialogs().back();
          if (box->titleLabel == nullptr || box->titleLabel->getString() != title) return false;
          for (const Shown& s : shownIn(box)) {
            if (s.kind == "label" && s.node != box->titleLabel && s.text != "OK" && message.empty())
              message = s.text;
          }
          return !message.empty();
        },
        seconds);
    if (!shows) {
      ADD_FAILURE() << "no done dialog \"" << title << "\"\n" << report();
      return "";
    }
    frames(20);
    screenshot(shot);
    click("button", "OK", true);
    until([&] { return dialogs().empty(); }, 5);
    frames(10);
    return message;
  }

  // The grown-ups' hidden gesture on the home menu: sixteen taps on the
  // screen's quarters in their order, each where nothing pressable lies;
  // then the role from the menu it opens.
  void becomeByGesture(const std::string& role) {
    const auto clearPoint = [&](int quarter) {
      const bool left = quarter == 1 || quarter == 3;
      const bool top = quarter == 1 || quarter == 2;
      const std::vector<Shown> all = shown();
      for (float y = 0.05f; y < 0.5f; y += 0.05f) {
        for (float x = 0.05f; x < 0.5f; x += 0.05f) {
          const Vec2 p(kWidth * (left ? x : 1 - x), kHeight * (top ? y : 1 - y));
          const bool onSomething = std::any_of(all.begin(), all.end(), [&](const Shown& s) {
            return s.kind != "label" && p.x >= s.left && p.x <= s.left + s.width && p.y >= s.top &&
                   p.y <= s.top + s.height;
          });
          if (!onSomething) return p;
        }
      }
      ADD_FAILURE() << "no clear place in quarter " << quarter << "\n" << report();
      return Vec2(kWidth / 2.0f, kHeight / 2.0f);
    };
    for (int quarter : PEBaseScene::kUnlockSequence) clickAt(clearPoint(quarter));
    ASSERT_TRUE(until(
        [&] { return static_cast<bool>(find("item", role)) || static_cast<bool>(find("button", role)); }, 5))
        << "the gesture opens no role menu\n"
        << report();
    frames(20);
    screenshot("role-menu");
    click(find("item", role) ? "item" : "button", role);
  }
};

}  // namespace flowtest
