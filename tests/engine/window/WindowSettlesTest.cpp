// The window under a window manager, sized from outside the application: a
// drag of its corner (a burst of sizes a few milliseconds apart, sent through
// the X server as xdotool windowsize does), a maximise and a full screen with
// their returns. After each the window stays at the size the window manager
// chose, and the view's frame, viewport and drawables are laid out for it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Before DesignWindow.h: Xlib's macros (which it brings) clash with the GPU
// layer's names.
#include "platform/gpu/Layer.h"

#include "DesignWindow.h"
#include "OutsideRequests.h"
#include "WindowManagerClose.h"
#include "WindowManagerSession.h"
#include "WindowScript.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "support/BuildPaths.h"

namespace {

using halcytest::runProgram;

// What the view had laid out at its last drawn frame.
struct Layout {
  int frameWidth = 0;
  int frameHeight = 0;
  engine::Rect viewport;
  int drawableWidth = 0;
  int drawableHeight = 0;
  int resizes = 0;
};

std::string describe(const Layout& layout) {
  char text[160];
  std::snprintf(text, sizeof text, "frame %d x %d, viewport %.1f %.1f %.1f x %.1f, drawable %d x %d",
                layout.frameWidth, layout.frameHeight, static_cast<double>(layout.viewport.origin.x),
                static_cast<double>(layout.viewport.origin.y), static_cast<double>(layout.viewport.size.width),
                static_cast<double>(layout.viewport.size.height), layout.drawableWidth, layout.drawableHeight);
  return text;
}

// The layout of a 1280 × 800 design area shown whole in a window of the size.
Layout expectedFor(std::pair<int, int> size) {
  Layout layout;
  layout.frameWidth = layout.drawableWidth = size.first;
  layout.frameHeight = layout.drawableHeight = size.second;
  const float scale =
      std::min(static_cast<float>(size.first) / 1280.0f, static_cast<float>(size.second) / 800.0f);
  layout.viewport = engine::Rect((static_cast<float>(size.first) - 1280.0f * scale) * 0.5f,
                                 (static_cast<float>(size.second) - 800.0f * scale) * 0.5f, 1280.0f * scale,
                                 800.0f * scale);
  return layout;
}

class ResizedApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto* director = engine::Director::getInstance();
    view = halcytest::openDesignWindow("halcy resize test", windowId);
    if (view == nullptr) return false;
    auto* dispatcher = director->getEventDispatcher();
    dispatcher->addCustomEventListener("glview_window_resized", [this](engine::EventCustom*) {
      std::lock_guard<std::mutex> lock(_mutex);
      ++_layout.resizes;
    });
    dispatcher->addCustomEventListener("director_after_draw", [this](engine::EventCustom*) {
      {
        std::lock_guard<std::mutex> lock(_mutex);
        _layout.frameWidth = static_cast<int>(view->getFrameSize().width);
        _layout.frameHeight = static_cast<int>(view->getFrameSize().height);
        _layout.viewport = view->getViewPortRect();
        _layout.drawableWidth = static_cast<int>(view->getMetalLayer()->drawableSize().width);
        _layout.drawableHeight = static_cast<int>(view->getMetalLayer()->drawableSize().height);
      }
      ++frames;
      if (abandon) engine::Director::getInstance()->end();
    });
    return halcytest::runCheckerScene();
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  Layout layout() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _layout;
  }

  engine::GLViewImpl* view = nullptr;
  std::atomic<int> frames{0};
  std::atomic<bool> abandon{false};
  std::atomic<unsigned long> windowId{0};

 private:
  mutable std::mutex _mutex;
  Layout _layout;
};

bool sameLayout(const Layout& a, const Layout& b) { return describe(a) == describe(b); }

// Waits, at most five seconds, until the window's size differs from `away`
// (when given) and the view is laid out for it; then watches it for a second,
// in which neither may change. Answers the size, (0, 0) when it never settled
// or moved on.
std::pair<int, int> settledSize(const ResizedApplication& application, unsigned long window,
                                std::string* trouble, std::pair<int, int> away = {0, 0}) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  std::pair<int, int> size;
  Layout layout;
  for (;;) {
    size = halcytest::windowSize(window);
    layout = application.layout();
    if (size != away && sameLayout(layout, expectedFor(size))) break;
    if (Clock::now() > deadline) {
      *trouble = "window " + std::to_string(size.first) + " x " + std::to_string(size.second) + ", view " +
                 describe(layout);
      return {0, 0};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto watched = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < watched) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::pair<int, int> now = halcytest::windowSize(window);
    const Layout laidOut = application.layout();
    if (now != size || !sameLayout(laidOut, layout) || laidOut.resizes != layout.resizes) {
      *trouble = "moved on from " + std::to_string(size.first) + " x " + std::to_string(size.second) +
                 " to " + std::to_string(now.first) + " x " + std::to_string(now.second) + ", view " +
                 describe(laidOut);
      return {0, 0};
    }
  }
  return size;
}

TEST(WindowSettlesTest, ADraggedCornerAMaximiseAndAFullScreenEachSettleAtTheWindowManagersSize) {
  halcytest::WindowManagerSession windowManager;
  ASSERT_TRUE(windowManager.runs()) << "no window manager (openbox) on the test display";

  ResizedApplication application;
  halcytest::ScriptChecks checks;
  const std::string screenshot = std::string(HALCY_ARTIFACT_DIR) + "/window-settled.png";
  std::pair<int, int> dragged, maximised, restored, fullScreen, windowed;
  auto steps = [&] {
    auto check = [&](bool ok, const std::string& what) { return checks.check(ok, what); };
    if (!check(halcytest::waitForFrames(application.frames), "window never drew")) return;
    const unsigned long window = application.windowId;
    std::string trouble;
    const std::pair<int, int> first = settledSize(application, window, &trouble);
    if (!check(first.first > 0, "the new window never settled: " + trouble)) return;

    // A drag of the corner: thirty sizes, 5 ms apart, the window shrinking.
    std::vector<std::pair<int, int>> burst;
    for (int i = 1; i <= 30; ++i) burst.emplace_back(1160 - i * 8, 750 - i * 5);
    halcytest::resizeWindowInBurst(window, burst, 5);
    dragged = settledSize(application, window, &trouble, first);
    check(dragged.first > 0, "the dragged window never settled: " + trouble);
    mkdir(HALCY_ARTIFACT_DIR, 0755);
    check(runProgram({"import", "-window", std::to_string(window), screenshot}) == 0, "no screenshot");

    halcytest::setWindowState(window, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    maximised = settledSize(application, window, &trouble, dragged);
    check(maximised.first > 0, "the maximised window never settled: " + trouble);
    halcytest::setWindowState(window, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    restored = settledSize(application, window, &trouble, maximised);
    check(restored.first > 0, "the window never settled back from maximised: " + trouble);

    halcytest::setWindowState(window, true, "_NET_WM_STATE_FULLSCREEN");
    fullScreen = settledSize(application, window, &trouble, restored);
    check(fullScreen.first > 0, "the full-screen window never settled: " + trouble);
    halcytest::setWindowState(window, false, "_NET_WM_STATE_FULLSCREEN");
    windowed = settledSize(application, window, &trouble, fullScreen);
    check(windowed.first > 0, "the window never settled back from full screen: " + trouble);

    check(halcytest::sendDeleteWindow(window), "no display for the close");
  };
  const int status = halcytest::runWithScript(application, checks, steps);

  EXPECT_EQ(status, 0);
  // The last size of the drag, as the window manager gave it.
  EXPECT_EQ(dragged, std::make_pair(920, 600));
  EXPECT_GT(maximised.first, 920);
  EXPECT_GT(maximised.second, 600);
  EXPECT_EQ(restored, dragged);
  EXPECT_EQ(fullScreen, std::make_pair(1280, 800));
  EXPECT_EQ(windowed, dragged);
  // The window's picture is the view's, up to its far corner.
  const std::string corner = halcytest::programOutput(
      "convert '" + screenshot + "' -format '%w x %h %[fx:int(255*p{915,580}.r)],%[fx:int(255*p{915,580}.g)],"
      "%[fx:int(255*p{915,580}.b)]' info:");
  EXPECT_EQ(corner, "920 x 600 31,41,61");
}

}  // namespace
