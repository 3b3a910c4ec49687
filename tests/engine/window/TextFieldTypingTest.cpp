// Typing into the engine-drawn text field of a real window under the virtual
// display: xdotool's keys reach it through the window library's character and
// key callbacks, and its delegate hears each edit in order, ended by Return,
// Tab, Shift-Tab and a click elsewhere. Nothing typed reaches the log.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DesignWindow.h"
#include "WindowManagerClose.h"
#include "WindowScript.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "engine/ui/EditBoxTextField.h"
#include "engine/ui/EditBoxTextFieldDelegate.h"

namespace {

using engine::ui::EditBoxEndAction;
using engine::ui::EditBoxTextField;
using halcytest::Record;
using halcytest::runProgram;

// A word that appears nowhere else, to search the log for.
constexpr const char* kTyped = "qv7Zk";

// Records the field's events and opens it again after every end, on the next
// frame, so the script can end it once more in another way.
class TypingApplication : public engine::Application, public engine::ui::EditBoxTextFieldDelegate {
 public:
  explicit TypingApplication(Record& record) : _record(record) {}

  bool applicationDidFinishLaunching() override {
    auto* director = engine::Director::getInstance();
    view = halcytest::openDesignWindow("halcy typing test", windowId);
    if (view == nullptr) return false;
    director->setAnimationInterval(1.0f / 60);
    director->getEventDispatcher()->addCustomEventListener("director_after_draw", [this](engine::EventCustom*) {
      ++frames;
      if (abandon) engine::Director::getInstance()->end();
      // Opened once the window has the keyboard, so the focus changes of
      // its mapping do not end the first edit.
      if (openRequested.exchange(false)) _field->openKeyboard();
    });
    auto* scene = engine::Scene::create();
    // The field spans (100, 600)-(500, 640) in the 1280 × 800 design, whose
    // y runs up: in the window that is rows 160 to 200 from the top.
    _field = EditBoxTextField::create(engine::Size(400, 40));
    if (_field == nullptr) return false;
    _field->setPosition(100, 600);
    _field->setDelegate(this);
    scene->addChild(_field);
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  void textFieldDidBeginEditing(EditBoxTextField*) override { _record.add("began"); }
  void textFieldDidChange(EditBoxTextField*, const std::string& text) override { _record.add("changed " + text); }
  void textFieldDidEndEditing(EditBoxTextField* field, const std::string& text, EditBoxEndAction action) override {
    _record.add("ended " + text + " " + std::to_string(static_cast<int>(action)));
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [field] { field->openKeyboard(); });
  }

  engine::GLViewImpl* view = nullptr;
  std::atomic<int> frames{0};
  std::atomic<bool> abandon{false};
  std::atomic<bool> openRequested{false};
  std::atomic<unsigned long> windowId{0};

 private:
  Record& _record;
  EditBoxTextField* _field = nullptr;
};

TEST(TextFieldTypingTest, TypedKeysReachTheDelegateInOrderAndNeverTheLog) {
  Record record;
  TypingApplication application(record);
  std::vector<std::string> failures;
  auto steps = [&] {
    auto check = [&](bool ok, const std::string& what) {
      if (!ok) failures.push_back(what);
      return ok;
    };
    for (int attempt = 0; attempt < 500 && application.frames < 5; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!check(application.frames >= 5 && application.windowId != 0, "window never drew")) return;
    const std::string window = std::to_string(application.windowId.load());
    runProgram({"xdotool", "windowraise", window});
    runProgram({"xdotool", "windowfocus", "--sync", window});
    // The pointer over the field keeps the keyboard with the window.
    check(runProgram({"xdotool", "mousemove", "--window", window, "300", "180"}) == 0, "xdotool move failed");
    application.openRequested = true;
    if (!check(record.waitFor("began"), "the field never opened")) return;

    check(runProgram({"xdotool", "type", "--delay", "20", kTyped}) == 0, "xdotool type failed");
    check(record.waitFor(std::string("changed ") + kTyped), "the typed word never arrived");
    check(runProgram({"xdotool", "key", "Return"}) == 0, "xdotool Return failed");
    check(record.waitForCount("began", 2), "not reopened after Return");
    check(runProgram({"xdotool", "key", "BackSpace", "Tab"}) == 0, "xdotool Tab failed");
    check(record.waitForCount("began", 3), "not reopened after Tab");
    check(runProgram({"xdotool", "key", "shift+Tab"}) == 0, "xdotool Shift-Tab failed");
    check(record.waitForCount("began", 4), "not reopened after Shift-Tab");
    check(runProgram({"xdotool", "mousemove", "--window", window, "700", "500", "click", "1"}) == 0,
          "xdotool click failed");
    check(record.waitForCount("began", 5), "not reopened after the click");
    check(halcytest::sendDeleteWindow(std::stoul(window)), "no display for the close");
  };
  std::thread script([&] {
    steps();
    if (!failures.empty()) application.abandon = true;
  });

  testing::internal::CaptureStdout();
  const int status = application.run();
  const std::string log = testing::internal::GetCapturedStdout();
  script.join();
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
  EXPECT_EQ(status, 0);

  const std::string word = kTyped;
  const std::string shorter = word.substr(0, word.size() - 1);
  std::vector<std::string> expected = {"began"};
  for (size_t i = 1; i <= word.size(); ++i) expected.push_back("changed " + word.substr(0, i));
  expected.insert(expected.end(), {"ended " + word + " 3", "began", "changed " + shorter,
                                   "ended " + shorter + " 1", "began", "ended " + shorter + " 2", "began",
                                   "ended " + shorter + " 0", "began"});
  EXPECT_EQ(record.lines(), expected);
  EXPECT_EQ(log.find(shorter), std::string::npos) << log;
}

}  // namespace
