// The window while the save dialog is up: the frame loop is blocked in the
// dialog's modal call, and the window goes on being served meanwhile.
//
// A stand-in for zenity waits until the script thread has done what a user
// and the window manager do to the window meanwhile: a ping, a click, a key,
// the close button, a window over part of it for a moment and a new size. The
// window answers the ping, draws its picture again where it was covered, and
// after the dialog has answered nothing of that input arrives, the new size is
// laid out and the loop goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "DesignWindow.h"
#include "OutsideRequests.h"
#include "WindowManagerClose.h"
#include "WindowScript.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "platform/Platform.h"
#include "support/BuildPaths.h"
#include "support/TestEnvironment.h"

namespace {

using halcytest::Record;
using halcytest::runProgram;

// "r,g,b" of one pixel of an image.
std::string pixelAt(const std::string& image, int x, int y) {
  const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
  return halcytest::programOutput("convert '" + image + "' -format '%[fx:int(255*" + at + ".r)],%[fx:int(255*" +
                                  at + ".g)],%[fx:int(255*" + at + ".b)]' info:");
}

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool waitForFile(const std::string& path) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Saves a copy of the source through the save dialog from inside the frame's
// update, as the screen recording and a work's export do.
class SavingApplication : public engine::Application {
 public:
  SavingApplication(Record& record, std::string source) : _record(record), _source(std::move(source)) {}

  bool applicationDidFinishLaunching() override {
    auto* director = engine::Director::getInstance();
    view = halcytest::openDesignWindow("halcy modal wait test", windowId);
    if (view == nullptr) return false;
    listen(director->getEventDispatcher());
    return halcytest::runCheckerScene();
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  engine::GLViewImpl* view = nullptr;
  std::atomic<int> frames{0};
  std::atomic<bool> saving{false};
  std::atomic<bool> saved{false};
  std::atomic<int> framesAfterSaving{0};
  std::atomic<bool> abandon{false};
  std::atomic<unsigned long> windowId{0};

 private:
  void listen(engine::EventDispatcher* dispatcher) {
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) {
      _record.add("touch began");
    };
    dispatcher->addEventListenerWithFixedPriority(touches, 1);
    auto* mouse = engine::EventListenerMouse::create();
    mouse->onMouseDown = [this](engine::EventMouse*) { _record.add("mouse down"); };
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) { _record.add("key pressed"); };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    dispatcher->addCustomEventListener("glview_window_resized", [this](engine::EventCustom*) {
      const engine::Size frame = view->getFrameSize();
      _record.add("resized " + std::to_string(static_cast<int>(frame.width)) + " x " +
                  std::to_string(static_cast<int>(frame.height)));
    });
    dispatcher->addCustomEventListener("director_after_update", [this](engine::EventCustom*) {
      if (frames < 10 || saving) return;
      saving = true;
      saved = platform::exportFileWithSavePanel(_source);
      _record.add("dialog answered");
    });
    dispatcher->addCustomEventListener("director_after_draw", [this](engine::EventCustom*) {
      ++frames;
      if (saved) ++framesAfterSaving;
      if (abandon) engine::Director::getInstance()->end();
    });
  }

  Record& _record;
  std::string _source;
};

TEST(ModalWaitTest, TheWindowIsServedWhileTheSaveDialogWaitsAndDropsWhatItWasGiven) {
  const std::string folder = halcytest::makeTemporaryFolder("modal");
  const std::string documents = folder + "documents";
  std::filesystem::create_directory(documents);
  ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  const std::string source = folder + "My Project.halcyproj";
  std::ofstream(source) << "archive";
  // The stand-in answers like zenity, once the test lets it.
  const std::string script = folder + "panel.sh";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$@\" > '" << folder << "arguments'\n"
                        << "touch '" << folder << "waiting'\n"
                        << "i=0\n"
                        << "while [ ! -e '" << folder << "answer' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                        << "cat '" << folder << "answer'\n";
  ::chmod(script.c_str(), 0755);
  ::setenv("HALCY_SAVE_PANEL", script.c_str(), 1);

  Record record;
  SavingApplication application(record, source);
  const std::string screenshot = std::string(HALCY_ARTIFACT_DIR) + "/modal-wait.png";
  halcytest::ScriptChecks checks;
  bool answeredThePing = false;
  std::string coveredPixels;
  int framesWhileWaiting = -1;
  int resizesWhileWaiting = -1;
  auto steps = [&] {
    auto check = [&](bool ok, const std::string& what) { return checks.check(ok, what); };
    if (!check(halcytest::waitForFrames(application.frames), "window never drew")) return;
    const unsigned long window = application.windowId;
    const std::string windowText = std::to_string(window);
    if (!check(waitForFile(folder + "waiting"), "the dialog never started")) return;

    answeredThePing = halcytest::pingWindow(window, 3000);
    check(runProgram({"xdotool", "mousemove", "--window", windowText, "100", "200", "click", "1"}) == 0,
          "xdotool click failed");
    check(runProgram({"xdotool", "key", "a"}) == 0, "xdotool key failed");
    check(halcytest::sendDeleteWindow(window), "no display for the close");
    // A green window over part of the checker board and the cleared frame
    // beside it, then gone: the window shows its last picture there again.
    check(halcytest::coverWindowForAMoment(window, 600, 350, 200, 200, 0x00FF00, 200),
          "no display for the cover");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    mkdir(HALCY_ARTIFACT_DIR, 0755);
    check(runProgram({"import", "-window", windowText, screenshot}) == 0, "no screenshot");
    coveredPixels = pixelAt(screenshot, 650, 410) + " " + pixelAt(screenshot, 682, 410) + " " +
                    pixelAt(screenshot, 790, 360);
    framesWhileWaiting = application.frames;
    // A new size is laid out once the call has returned, not in its middle.
    check(runProgram({"xdotool", "windowsize", windowText, "1000", "600"}) == 0, "xdotool resize failed");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    resizesWhileWaiting = record.count("resized 1000 x 600");

    std::ofstream(folder + "answer.part") << folder << "out.halcyproj\n";
    std::filesystem::rename(folder + "answer.part", folder + "answer");
    check(record.waitFor("dialog answered"), "the dialog's call never returned");
    // The loop goes on: the close button pressed during the wait was refused.
    check(halcytest::waitForFrames(application.framesAfterSaving, 30), "no frames after the dialog");
  };
  // The loop is ended from inside: a close replayed after the dialog may have
  // taken the window already.
  const int status = halcytest::runWithScript(application, checks, steps, true);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(application.saved);
  EXPECT_EQ(readFile(folder + "out.halcyproj"), "archive");
  // A modal child of the window, starting in the user's documents.
  const std::string arguments = readFile(folder + "arguments");
  EXPECT_NE(arguments.find("\n--modal\n"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("\n--attach=" + std::to_string(application.windowId.load()) + "\n"), std::string::npos)
      << arguments;
  EXPECT_NE(arguments.find("\n--title=halcy modal wait test\n"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("\n--filename=" + documents + "/My Project.halcyproj\n"), std::string::npos)
      << arguments;
  // The frame loop stood still in the call, yet the window answered.
  EXPECT_EQ(framesWhileWaiting, 10);
  EXPECT_TRUE(answeredThePing);
  EXPECT_EQ(coveredPixels, "255,140,0 255,255,255 31,41,61");
  // Nothing given to the window meanwhile arrived afterwards.
  EXPECT_EQ(record.count("touch began"), 0);
  EXPECT_EQ(record.count("mouse down"), 0);
  EXPECT_EQ(record.count("key pressed"), 0);
  EXPECT_EQ(resizesWhileWaiting, 0);
  EXPECT_EQ(record.count("resized 1000 x 600"), 1);
  ::unsetenv("HALCY_SAVE_PANEL");
  ::unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
