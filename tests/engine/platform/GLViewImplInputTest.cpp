// The desktop view's callbacks, called directly on a view with a hidden window
// (hidden, so no synthetic input of another test can land on it).
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/IMEDelegate.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLFWEventHandler.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "engine/platform/desktop/KeyCodeMap.h"
#include "platform/gpu/Layer.h"

namespace {

using engine::EventKeyboard;
using engine::GLViewImpl;
using Trace = std::vector<std::string>;

// Both numbers are passed whatever the pattern holds, so its conversions must be for doubles, two
// at most. Text beyond 159 characters is cut off, and %.0f hides fractions from the expected
// traces.
std::string format(const char* pattern, double a, double b) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// Makes a real window that is not shown, so the tests have a valid GLFW handle and a layer to look
// at.
class HiddenView : public GLViewImpl {
 public:
  // The caller owns the returned reference and must release it. On failure nothing else holds the
  // view, so it is deleted directly and null is returned.
  static HiddenView* create(float width, float height) {
    auto* view = new HiddenView();
    // GLFW accepts hints only after it has been initialised, so this follows the constructor, and
    // it must precede initWithRect because a hint affects just the windows created after it.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    if (!view->initWithRect("hidden", engine::Rect(0, 0, width, height), 1.0f, true)) {
      delete view;
      return nullptr;
    }
    return view;
  }
};

// Writes application events into the fixture's trace, so their order relative to input and window
// events can be compared in one list.
class RecordingApplication : public engine::Application {
 public:
  explicit RecordingApplication(Trace& trace) : _trace(trace) {}
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { _trace.push_back("background"); }
  void applicationWillEnterForeground() override { _trace.push_back("foreground"); }
  void applicationDidReceiveDropFiles(int32_t count, const char** paths) override {
    // The path is copied into a string, so the trace does not depend on the caller's array.
    for (int32_t i = 0; i < count; ++i) _trace.push_back(std::string("dropped ") + paths[i]);
  }

 private:
  Trace& _trace;
};

// Stands in for a text field. It agrees to attach and detach, so after attachWithIME() typed text
// and editing keys end up in the trace.
class TextRecorder : public engine::IMEDelegate {
 public:
  explicit TextRecorder(Trace& trace) : _trace(trace) {}
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void insertText(const char* text, size_t length) override {
    // Takes the text by its length rather than up to a terminator, and the count is in bytes, not
    // characters.
    _trace.push_back("text " + std::string(text, length) + " (" + std::to_string(length) + " bytes)");
  }
  void deleteBackward() override { _trace.push_back("delete backward"); }
  void controlKey(EventKeyboard::KeyCode code) override {
    _trace.push_back("control " + std::to_string(static_cast<int>(code)));
  }

 private:
  Trace& _trace;
};

// Joins a hidden view, a director and recording listeners around one trace. Tests call the view's
// callbacks directly and compare the whole trace, so an extra event fails a test just as a missing
// one does.
class GLViewImplInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* director = engine::Director::getInstance();
    view = HiddenView::create(1280.0f, 800.0f);
    // A failure here skips the test body, but TearDown still runs, which is why it checks view for
    // null.
    ASSERT_NE(view, nullptr);
    // The fixture keeps its reference as the run loop does: the director's is
    // the one end() gives up.
    director->setOpenGLView(view);
    window = view->getWindow();
    listen(director->getEventDispatcher());
    text.attachWithIME();
  }

  void TearDown() override {
    // The director's GPU objects go while the window's GL context still exists.
    if (auto* director = engine::Director::existingInstance()) {
      director->end();
      director->mainLoop();
    }
    // Drops the fixture's own reference, after the director has let go of its one.
    if (view != nullptr) view->release();
    engine::PoolManager::destroyInstance();
  }

  // Registers listeners for touches, mouse, keys and window events, which append to the trace as
  // they are called. The order of lines therefore shows the order in which the view dispatches
  // different kinds of event.
  void listen(engine::EventDispatcher* dispatcher) {
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    // phase is captured as a bare pointer, which is sound because string literals are passed in.
    // Just the first touch of an event is written down, enough for a mouse that makes one touch.
    auto touch = [this](const char* phase) {
      return [this, phase](const std::vector<engine::Touch*>& list, engine::Event*) {
        const auto p = list.front()->getLocationInView();
        trace.push_back(format((std::string("touch ") + phase + " %.0f %.0f").c_str(), p.x, p.y));
      };
    };
    touches->onTouchesBegan = touch("began");
    touches->onTouchesMoved = touch("moved");
    touches->onTouchesEnded = touch("ended");
    dispatcher->addEventListenerWithFixedPriority(touches, 1);

    auto* mouse = engine::EventListenerMouse::create();
    auto mouseEvent = [this](const char* kind) {
      return [this, kind](engine::EventMouse* event) {
        // Mouse positions count upward from the bottom of the design area while touch points count
        // down from the top: at height 800 the pointer at 30, 40 gives touch 30 40 but mouse 30
        // 760.
        trace.push_back(format((std::string("mouse ") + kind + " %.0f %.0f").c_str(), event->getCursorX(),
                               event->getCursorY()) +
                        " button " + std::to_string(static_cast<int>(event->getMouseButton())));
      };
    };
    mouse->onMouseDown = mouseEvent("down");
    mouse->onMouseUp = mouseEvent("up");
    mouse->onMouseMove = mouseEvent("move");
    mouse->onMouseScroll = [this](engine::EventMouse* event) {
      trace.push_back(format("scroll %.0f %.0f", event->getScrollX(), event->getScrollY()));
    };
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event*) {
      trace.push_back("pressed " + std::to_string(static_cast<int>(code)));
    };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event*) {
      trace.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    for (const char* name : {"glview_window_resized", "glview_window_focused", "glview_window_unfocused"}) {
      dispatcher->addCustomEventListener(
          name, [this](engine::EventCustom* event) { trace.push_back(event->getEventName()); });
    }
  }

  // These three stand for GLFW calling the view. The scan code and modifiers are passed as 0, and
  // positions are in frame units from the top left.
  void move(double x, double y) { view->onGLFWMouseMoveCallBack(window, x, y); }
  void button(int which, int action) { view->onGLFWMouseCallBack(window, which, action, 0); }
  void key(int which, int action) { view->onGLFWKeyCallback(window, which, 0, action, 0); }

  // Must stay declared before application and text: members are built in this order, and both keep
  // a reference to it.
  Trace trace;
  RecordingApplication application{trace};
  TextRecorder text{trace};
  HiddenView* view = nullptr;
  GLFWwindow* window = nullptr;
};

TEST_F(GLViewImplInputTest, TheWindowHasTheFrameSizeAndTheLayerTheFramebufferSize) {
  int width = 0, height = 0;
  glfwGetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 800);
  EXPECT_EQ(view->getFrameSize(), engine::Size(1280.0f, 800.0f));
  // With a factor of 1 the layer's drawable size in pixels equals the window size, as the checks
  // below expect.
  EXPECT_EQ(view->getRetinaFactor(), 1);
  ASSERT_NE(view->getMetalLayer(), nullptr);
  EXPECT_EQ(view->getMetalLayer()->drawableSize().width, 1280.0);
  EXPECT_EQ(view->getMetalLayer()->drawableSize().height, 800.0);
  EXPECT_EQ(view->getViewName(), "hidden");
}

// The first move comes before a press and so makes no touch. While the button is held, press, move
// and release each give the touch event first and the mouse event second.
TEST_F(GLViewImplInputTest, TheLeftButtonIsTouchZeroBeforeItsMouseEvent) {
  view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  move(0.0, 0.0);
  button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  EXPECT_TRUE(view->isMouseCaptured());
  move(30.0, 40.0);
  button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  EXPECT_FALSE(view->isMouseCaptured());
  // Nothing is held in the window system's own view of the buttons, so moves report no button.
  const Trace expected = {
      "mouse move 0 800 button -1",  "touch began 0 0",   "mouse down 0 800 button 0", "touch moved 30 40",
      "mouse move 30 760 button -1", "touch ended 30 40", "mouse up 30 760 button 0"};
  EXPECT_EQ(trace, expected);
}

TEST_F(GLViewImplInputTest, OtherButtonsAndPressesOnTheBarsMakeOnlyMouseEvents) {
  // A 1600 x 800 design: bars of 80 frame units above and below the design area.
  view->setDesignResolutionSize(1600.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  // At scale 0.8 this is 640 / 0.8 = 800 across and (400 - 80) / 0.8 = 400 down, which is also 400
  // up from the bottom.
  move(640.0, 400.0);
  button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
  button(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
  button(GLFW_MOUSE_BUTTON_MIDDLE, 2);  // neither press nor release
  // On the upper bar: (40 - 80) / 0.8 = -50 from the top, reported as 850 from the bottom. The
  // press here starts no touch, so the later move and release inside the design area make none
  // either.
  move(640.0, 40.0);
  button(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  move(640.0, 400.0);
  button(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  const Trace expected = {"mouse move 800 400 button -1", "mouse down 800 400 button 1",
                          "mouse up 800 400 button 1",    "mouse move 800 850 button -1",
                          "mouse down 800 850 button 0",  "mouse move 800 400 button -1",
                          "mouse up 800 400 button 0"};
  EXPECT_EQ(trace, expected);
}

TEST_F(GLViewImplInputTest, TheWheelUpwardScrollsNegative) {
  // The vertical step changes sign on its way to the listener. The horizontal 0.5 prints as 0
  // because %.0f rounds a tie to the even number.
  view->onGLFWMouseScrollCallback(window, 0.5, 1.0);
  EXPECT_EQ(trace, (Trace{"scroll 0 -1"}));
}

// A press gives the key event and then the editing action, a repeat gives the editing action
// alone, and a release gives the key event alone. Left goes to controlKey and backspace to
// deleteBackward; A has no editing action, and F13 is still dispatched, with code 0.
TEST_F(GLViewImplInputTest, KeysPressOnceRepeatAsEditingKeysAndReleaseOnce) {
  key(GLFW_KEY_LEFT, GLFW_PRESS);
  key(GLFW_KEY_LEFT, GLFW_REPEAT);
  key(GLFW_KEY_LEFT, GLFW_REPEAT);
  key(GLFW_KEY_LEFT, GLFW_RELEASE);
  key(GLFW_KEY_BACKSPACE, GLFW_PRESS);
  key(GLFW_KEY_BACKSPACE, GLFW_REPEAT);
  key(GLFW_KEY_A, GLFW_PRESS);
  key(GLFW_KEY_F13, GLFW_PRESS);
  const Trace expected = {"pressed 26", "control 26",      "control 26",      "control 26",  "released 26",
                          "pressed 7",  "delete backward", "delete backward", "pressed 124", "pressed 0"};
  EXPECT_EQ(trace, expected);
}

TEST_F(GLViewImplInputTest, TypedCharactersReachTheTextInputAsUtf8AndPlatformArrowsAreDropped) {
  // The list mixes characters of one to four UTF-8 bytes with 0xF700 and 0xF739, which leave no
  // line. For example 0xE9 is 11101001 in binary, split into 11 and 101001 to give the bytes C3
  // A9.
  for (unsigned int character : {0x61u, 0xF700u, 0xE9u, 0x3042u, 0xF739u, 0x1F600u}) {
    view->onGLFWCharCallback(window, character);
  }
  const Trace expected = {"text a (1 bytes)", "text \xC3\xA9 (2 bytes)", "text \xE3\x81\x82 (3 bytes)",
                          "text \xF0\x9F\x98\x80 (4 bytes)"};
  EXPECT_EQ(trace, expected);
}

TEST_F(GLViewImplInputTest, AResizeRefitsTheDesignAreaAndIsAnnouncedOnce) {
  // Before a design resolution exists (the window's own set-up) resizes are ignored.
  view->onGLFWWindowSizeFunCallback(window, 1000, 600);
  EXPECT_TRUE(trace.empty());

  view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  view->onGLFWWindowSizeFunCallback(window, 0, 0);  // minimised
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(view->getFrameSize(), engine::Size(1280.0f, 800.0f));

  // The ratios are 1000 / 1280 = 0.78125 and 600 / 800 = 0.75, and ShowAll takes the smaller. The
  // design area becomes 1280 * 0.75 = 960 wide, leaving 40, so it starts at 20.
  view->onGLFWWindowSizeFunCallback(window, 1000, 600);
  EXPECT_EQ(trace, (Trace{"glview_window_resized"}));
  EXPECT_EQ(view->getFrameSize(), engine::Size(1000.0f, 600.0f));
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1280.0f, 800.0f));
  EXPECT_FLOAT_EQ(view->getScaleX(), 0.75f);
  EXPECT_TRUE(view->getViewPortRect().equals(engine::Rect(20.0f, 0.0f, 960.0f, 600.0f)));
}

// Focus changes are announced as custom events through the dispatcher, while minimising, restoring
// and dropped files go to the application object. Two paths in one drop give two lines from a
// single call.
TEST_F(GLViewImplInputTest, FocusMinimisingAndDroppedFilesReachListenersAndTheApplication) {
  view->onGLFWWindowFocusCallback(window, GLFW_TRUE);
  view->onGLFWWindowFocusCallback(window, GLFW_FALSE);
  view->onGLFWWindowIconifyCallback(window, GLFW_TRUE);
  view->onGLFWWindowIconifyCallback(window, GLFW_FALSE);
  const char* paths[] = {"/tmp/a.halcy", "/tmp/b c.png"};
  view->onGLFWWindowDropCallback(window, 2, paths);
  const Trace expected = {"glview_window_focused", "glview_window_unfocused", "background", "foreground",
                          "dropped /tmp/a.halcy",  "dropped /tmp/b c.png"};
  EXPECT_EQ(trace, expected);
}

// Closing destroys the window but not the view object, so the view can still be asked about its
// state until TearDown releases it.
TEST_F(GLViewImplInputTest, TheCloseButtonEndsTheViewAndTheDirectorLetsGoOfIt) {
  view->onGLFWWindowCloseCallback(window);
  EXPECT_TRUE(view->windowShouldClose());
  EXPECT_FALSE(view->isOpenGLReady());
  EXPECT_EQ(view->getWindow(), nullptr);
  EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), nullptr);
  // Only the fixture's reference, the run loop's stand-in, is left.
  EXPECT_EQ(view->getReferenceCount(), 1u);
}

TEST_F(GLViewImplInputTest, ErrorsAreKeptAsTextOnceTheWindowExists) {
  view->onGLFWError(65544, "first");
  view->onGLFWError(65545, "second");
  // With a window in place a new error replaces the one before, and no line break is added.
  EXPECT_EQ(view->getGLFWError(), "GLFWError #65545 Happen, second");
}

TEST_F(GLViewImplInputTest, ANewViewResetsTheKeyMapAndTakesOverTheCallbacks) {
  // Looking up an unknown code adds an entry, so the table grows from 121 to 122 and the reset by
  // the next view's constructor can be seen.
  engine::KeyCodeMap::lookup(999);
  EXPECT_EQ(engine::KeyCodeMap::size(), 122u);
  {
    // A view that starts no window library of its own.
    struct BareView : GLViewImpl {
      BareView() : GLViewImpl(false) {}
    } second;
    EXPECT_EQ(engine::KeyCodeMap::size(), 121u);
    // Goes through the static handler, as GLFW's own calls do, and reaches the newest view. The
    // event still lands in this trace because both views share the director's dispatcher.
    engine::GLFWEventHandler::onGLFWWindowFocusCallback(window, GLFW_TRUE);
  }
  // The bare view took the callbacks, and with it gone they reach no view.
  engine::GLFWEventHandler::onGLFWWindowFocusCallback(window, GLFW_TRUE);
  EXPECT_EQ(trace, (Trace{"glview_window_focused"}));
}

// The view has no window, so errors pile up with a line break after each. That keeps the whole
// story of a failed start for the report.
TEST(GLViewImplErrorTest, ErrorsBeforeTheWindowExistsAreAllKept) {
  struct BareView : GLViewImpl {
    BareView() : GLViewImpl(false) {}
  } view;
  view.onGLFWError(65544, "first");
  view.onGLFWError(65545, "second");
  EXPECT_EQ(view.getGLFWError(), "GLFWError #65544 Happen, first\nGLFWError #65545 Happen, second\n");
}

TEST(GLViewImplErrorTest, AWindowThatCannotBeMadeIsReportedWithTheLibrarysErrors) {
  // Sends the X11 connection to a display that does not answer, so window creation fails. The
  // variable stays changed for the rest of the process.
  setenv("DISPLAY", ":4321", 1);  // no server there
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(GLViewImpl::createWithRect("nowhere", engine::Rect(0, 0, 320, 200), 1.0f, false), nullptr);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Error launch application"), std::string::npos) << shown;
  // The text after More info is the error text the view kept, so it must begin with an error line
  // from GLFW.
  EXPECT_NE(shown.find("Can't create window\nMore info: \nGLFWError #"), std::string::npos) << shown;
}

TEST(GLViewImplDpiTest, DotsPerInchFallBackTo96WithoutAPhysicalWidth) {
  // 1440 pixels over 286 mm is 1440 * 25.4 / 286 = 127.9, cut to 127. The zero and negative widths
  // below cannot give a density, so 96 is used.
  EXPECT_EQ(GLViewImpl::dpiFromWidth(1440, 286), 127);
  EXPECT_EQ(GLViewImpl::dpiFromWidth(1280, 0), 96);
  EXPECT_EQ(GLViewImpl::dpiFromWidth(1280, -1), 96);
}

}  // namespace
