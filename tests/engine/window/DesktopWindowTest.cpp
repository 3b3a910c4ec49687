// The desktop window under the virtual display, driven by synthetic input.
//
// The application's run loop owns the main thread; a script thread drives
// xdotool and waits, in bounded polls, for what the listeners record. The
// window is closed the way a window manager closes it (WM_DELETE_WINDOW),
// which must end the run loop with status 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DesignWindow.h"
#include "WindowManagerClose.h"
#include "WindowScript.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventMouse.h"
#include "engine/base/IMEDelegate.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "support/BuildPaths.h"

namespace {

using engine::EventKeyboard;

using halcytest::programOutput;
using halcytest::Record;
using halcytest::runProgram;

std::string format(const char* pattern, float a, float b) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, static_cast<double>(a), static_cast<double>(b));
  return text;
}

// Counts the control keys the text-input dispatcher hands to the attached delegate.
class ControlKeyCounter : public engine::IMEDelegate {
 public:
  explicit ControlKeyCounter(Record& record) : _record(record) {}
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void controlKey(EventKeyboard::KeyCode keyCode) override {
    _record.add("control key " + std::to_string(static_cast<int>(keyCode)));
  }

 private:
  Record& _record;
};

class WindowApplication : public engine::Application {
 public:
  explicit WindowApplication(Record& record) : _record(record) {}

  bool applicationDidFinishLaunching() override {
    auto* director = engine::Director::getInstance();
    view = halcytest::openDesignWindow("halcy window test", windowId);
    if (view == nullptr) return false;
    int width = 0, height = 0;
    glfwGetWindowSize(view->getWindow(), &width, &height);
    _record.add(format("window %.0f x %.0f", static_cast<float>(width), static_cast<float>(height)));
    listen(director->getEventDispatcher());
    _imeCounter = std::make_unique<ControlKeyCounter>(_record);
    _imeCounter->attachWithIME();
    return halcytest::runCheckerScene();
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  engine::GLViewImpl* view = nullptr;
  std::atomic<int> frames{0};
  std::atomic<bool> abandon{false};
  std::atomic<unsigned long> windowId{0};

 private:
  void listen(engine::EventDispatcher* dispatcher) {
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
      const auto p = list.front()->getLocationInView();
      _record.add(format("touch began %.0f %.0f", p.x, p.y) + " id " + std::to_string(list.front()->getId()));
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& list, engine::Event*) {
      const auto p = list.front()->getLocationInView();
      _record.add(format("touch ended %.0f %.0f", p.x, p.y));
    };
    dispatcher->addEventListenerWithFixedPriority(touches, 1);

    auto* mouse = engine::EventListenerMouse::create();
    mouse->onMouseDown = [this](engine::EventMouse* event) {
      _record.add(format("mouse down %.0f %.0f", event->getCursorX(), event->getCursorY()) + " button " +
                  std::to_string(static_cast<int>(event->getMouseButton())));
    };
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event*) {
      _record.add("key pressed " + std::to_string(static_cast<int>(code)));
    };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event*) {
      _record.add("key released " + std::to_string(static_cast<int>(code)));
    };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    dispatcher->addCustomEventListener("glview_window_resized", [this](engine::EventCustom*) {
      const auto frame = view->getFrameSize();
      _record.add(format("resized %.0f x %.0f", frame.width, frame.height));
    });
    dispatcher->addCustomEventListener("director_after_draw", [this](engine::EventCustom*) {
      ++frames;
      if (abandon) engine::Director::getInstance()->end();
    });
  }

  Record& _record;
  std::unique_ptr<ControlKeyCounter> _imeCounter;
};

// "srgb(r,g,b)" or similar for one pixel of an image.
std::string pixelAt(const std::string& image, int x, int y) {
  return programOutput("convert '" + image + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                       std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," +
                       std::to_string(y) + "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," +
                       std::to_string(y) + "}.b)]' info:");
}

TEST(DesktopWindowTest, ClicksKeysResizeAndCloseArriveAsEngineEventsAndTheLoopEnds) {
  Record record;
  WindowApplication application(record);
  std::vector<int64_t> sleeps;
  std::mutex sleepsMutex;
  application.setRunLoopSleeper([&](int64_t microseconds) {
    {
      std::lock_guard<std::mutex> lock(sleepsMutex);
      sleeps.push_back(microseconds);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  });

  std::string screenshot = std::string(HALCY_ARTIFACT_DIR) + "/desktop-window.png";
  halcytest::ScriptChecks checks;
  auto steps = [&] {
    auto check = [&](bool ok, const std::string& what) { return checks.check(ok, what); };
    // The window is up once a few frames were drawn into it.
    if (!check(halcytest::waitForFrames(application.frames), "window never drew")) return;
    // The X window is asked of GLFW: searching the display by name races with the
    // windows other tests create and destroy meanwhile.
    if (!check(application.windowId != 0, "window not found")) return;
    const std::string window = std::to_string(application.windowId.load());

    mkdir(HALCY_ARTIFACT_DIR, 0755);
    // Other tests may open windows on the same display at the same time: raise ours
    // and take the screenshot again until its cleared corner shows, within a bound.
    bool captured = false;
    for (int attempt = 0; attempt < 40 && !captured; ++attempt) {
      runProgram({"xdotool", "windowraise", window});
      captured = runProgram({"import", "-window", "root", screenshot}) == 0 &&
                 pixelAt(screenshot, 10, 10) == "31,41,61";
      if (!captured) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    check(captured, "no screenshot showed the window");

    check(runProgram({"xdotool", "mousemove", "--window", window, "100", "200", "click", "1"}) == 0,
          "xdotool click failed");
    check(record.waitFor("touch ended 100 200"), "no touch end at (100, 200)");

    // A fast repeat, so holding the key for a few repeats takes a moment only.
    unsigned oldDelay = 0, oldInterval = 0;
    check(halcytest::setKeyRepeat(30, 10, &oldDelay, &oldInterval), "no display for the key repeat");
    check(runProgram({"xdotool", "keydown", "Left"}) == 0, "xdotool keydown failed");
    check(record.waitForCount("control key 26", 3), "the held key did not repeat");
    check(runProgram({"xdotool", "keyup", "Left"}) == 0, "xdotool keyup failed");
    check(record.waitFor("key released 26"), "no release of the left arrow");
    halcytest::setKeyRepeat(oldDelay, oldInterval);

    check(runProgram({"xdotool", "windowsize", window, "1000", "600"}) == 0, "xdotool resize failed");
    check(record.waitFor("resized 1000 x 600"), "no resize event");

    check(halcytest::sendDeleteWindow(std::stoul(window)), "no display for the close");
  };
  const int status = halcytest::runWithScript(application, checks, steps);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(record.count("window 1280 x 800"), 1);
  // The click: touch 0 begins and ends at the design point under the cursor,
  // and the mouse event has its y from the bottom of the 800-point design area.
  EXPECT_EQ(record.count("touch began 100 200 id 0"), 1);
  EXPECT_EQ(record.count("touch ended 100 200"), 1);
  EXPECT_EQ(record.count("mouse down 100 600 button 0"), 1);
  // The held key: one press, repeats only as control keys, one release.
  EXPECT_EQ(record.count("key pressed 26"), 1);
  EXPECT_EQ(record.count("key released 26"), 1);
  EXPECT_GE(record.count("control key 26"), 3);
  EXPECT_EQ(record.count("resized 1000 x 600"), 1);

  // Paced: every sleep is the rest of a 16 ms frame.
  ASSERT_FALSE(sleeps.empty());
  for (int64_t sleep : sleeps) {
    EXPECT_GT(sleep, 0);
    EXPECT_LE(sleep, 16000);
  }

  // The cleared frame around the sprite, a checker board in the middle.
  EXPECT_EQ(pixelAt(screenshot, 10, 10), "31,41,61");
  EXPECT_EQ(pixelAt(screenshot, 650, 410), "255,140,0");
  EXPECT_EQ(pixelAt(screenshot, 682, 410), "255,255,255");
}

}  // namespace
