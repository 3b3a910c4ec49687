// Typing into an edit box of a real window under the virtual display: a click
// on the box opens its engine-drawn text field, xdotool's keys reach it through
// the window library's character and key callbacks, and the box's delegate
// hears each edit in order, ended by Return, Tab, Shift-Tab and a click
// elsewhere, each end followed by the return event. Nothing typed reaches the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DesignWindow.h"
#include "WindowManagerClose.h"
#include "WindowScript.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/BuildPaths.h"

namespace {

using engine::ui::EditBox;
using engine::ui::EditBoxEndAction;
using halcytest::Record;
using halcytest::runProgram;

// A word that appears nowhere else, to search the log for.
constexpr const char* kTyped = "qv7Zk";

// The share, 0 to 1, of the pixels of a rectangle of the image lighter than mid-gray.
double lightShare(const std::string& image, int x, int y, int width, int height) {
  const std::string output =
      halcytest::programOutput("convert '" + image + "' -crop " + std::to_string(width) + "x" +
                               std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                               " +repage -colorspace gray -threshold 50% -format '%[fx:mean]' info:");
  return output.empty() ? -1.0 : std::stod(output);
}

// Records the box's events.
class TypingApplication : public engine::Application, public engine::ui::EditBoxDelegate {
 public:
  explicit TypingApplication(Record& record) : _record(record) {}

  bool applicationDidFinishLaunching() override {
    auto* director = engine::Director::getInstance();
    view = halcytest::openDesignWindow("halcy typing test", windowId);
    if (view == nullptr) return false;
    director->setAnimationInterval(1.0f / 60);
    director->getEventDispatcher()->addCustomEventListener("director_after_draw",
                                                           [this](engine::EventCustom*) {
                                                             ++frames;
                                                             if (abandon)
                                                               engine::Director::getInstance()->end();
                                                           });
    auto* scene = engine::Scene::create();
    // The box spans (100, 600)-(500, 640) in the 1280 × 800 design, whose
    // y runs up: in the window that is rows 160 to 200 from the top.
    auto* box = EditBox::create(engine::Size(400, 40), engine::ui::Scale9Sprite::create());
    if (box == nullptr) return false;
    box->setAnchorPoint(engine::Vec2::ZERO);
    box->setPosition(engine::Vec2(100, 600));
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setDelegate(this);
    scene->addChild(box);
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  void editBoxEditingDidBegin(EditBox*) override { _record.add("began"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override { _record.add("changed " + text); }
  void editBoxEditingDidEndWithAction(EditBox* box, EditBoxEndAction action) override {
    _record.add("ended " + std::string(box->getText()) + " " + std::to_string(static_cast<int>(action)));
  }
  void editBoxReturn(EditBox*) override { _record.add("return"); }

  engine::GLViewImpl* view = nullptr;
  std::atomic<int> frames{0};
  std::atomic<bool> abandon{false};
  std::atomic<unsigned long> windowId{0};

 private:
  Record& _record;
};

TEST(EditBoxTypingTest, TypedKeysReachTheDelegateInOrderAndNeverTheLog) {
  Record record;
  TypingApplication application(record);
  halcytest::ScriptChecks checks;
  std::pair<double, double> editingInk{-1, -1}, inactiveInk{-1, -1};
  auto steps = [&] {
    auto check = [&](bool ok, const std::string& what) { return checks.check(ok, what); };
    if (!check(halcytest::waitForFrames(application.frames) && application.windowId != 0,
               "window never drew")) {
      return;
    }
    const std::string window = std::to_string(application.windowId.load());
    runProgram({"xdotool", "windowraise", window});
    runProgram({"xdotool", "windowfocus", "--sync", window});
    mkdir(HALCY_ARTIFACT_DIR, 0755);
    // The share of light pixels in the box and in an empty stretch of the
    // window, on a screenshot taken once a few more frames were drawn.
    auto inkAfterFrames = [&](const char* name) {
      halcytest::waitForFrames(application.frames, application.frames + 3);
      const std::string shot = std::string(HALCY_ARTIFACT_DIR) + "/" + name;
      check(runProgram({"import", "-window", window, shot}) == 0, "no screenshot");
      return std::make_pair(lightShare(shot, 100, 160, 400, 40), lightShare(shot, 600, 400, 300, 40));
    };
    // A click released on the box opens it. Keys go to whichever window has
    // the input focus when xdotool sends them, and the screenshots between the
    // steps come from another client of the display: the window takes the focus
    // back, confirmed by the display, before the box opens (a focus change
    // while it is open would end the edit).
    auto openBox = [&](int times) {
      check(runProgram({"xdotool", "windowfocus", "--sync", window}) == 0, "the window has no focus");
      check(runProgram({"xdotool", "mousemove", "--window", window, "300", "180", "click", "1"}) == 0,
            "xdotool click failed");
      return check(record.waitForCount("began", times), "the box did not open");
    };
    if (!openBox(1)) return;
    check(runProgram({"xdotool", "type", "--delay", "20", kTyped}) == 0, "xdotool type failed");
    check(record.waitFor(std::string("changed ") + kTyped), "the typed word never arrived");
    editingInk = inkAfterFrames("edit-box-editing.png");
    check(runProgram({"xdotool", "key", "Return"}) == 0, "xdotool Return failed");
    check(record.waitForCount("return", 1), "no end after Return");
    inactiveInk = inkAfterFrames("edit-box-inactive.png");
    if (!openBox(2)) return;
    // One key at a time, each waited for: the end by Tab must find the
    // Backspace's edit already made.
    check(runProgram({"xdotool", "key", "BackSpace"}) == 0, "xdotool BackSpace failed");
    check(record.waitFor(std::string("changed ") + std::string(kTyped).substr(0, std::string(kTyped).size() - 1)),
          "the Backspace never arrived");
    check(runProgram({"xdotool", "key", "Tab"}) == 0, "xdotool Tab failed");
    check(record.waitForCount("return", 2), "no end after Tab");
    if (!openBox(3)) return;
    check(runProgram({"xdotool", "key", "shift+Tab"}) == 0, "xdotool Shift-Tab failed");
    check(record.waitForCount("return", 3), "no end after Shift-Tab");
    if (!openBox(4)) return;
    check(runProgram({"xdotool", "mousemove", "--window", window, "700", "500", "click", "1"}) == 0,
          "xdotool click failed");
    check(record.waitForCount("return", 4), "no end after the click elsewhere");
    check(halcytest::sendDeleteWindow(std::stoul(window)), "no display for the close");
  };
  std::thread script([&] {
    steps();
    if (!checks.failures().empty()) application.abandon = true;
  });

  testing::internal::CaptureStdout();
  const int status = application.run();
  const std::string log = testing::internal::GetCapturedStdout();
  script.join();
  for (const std::string& failure : checks.failures()) ADD_FAILURE() << failure;
  EXPECT_EQ(status, 0);

  const std::string word = kTyped;
  const std::string shorter = word.substr(0, word.size() - 1);
  std::vector<std::string> expected = {"began"};
  for (size_t i = 1; i <= word.size(); ++i) expected.push_back("changed " + word.substr(0, i));
  expected.insert(expected.end(), {"ended " + word + " 3", "return", "began", "changed " + shorter,
                                   "ended " + shorter + " 1", "return", "began", "ended " + shorter + " 2",
                                   "return", "began", "ended " + shorter + " 0", "return"});
  EXPECT_EQ(record.lines(), expected);
  EXPECT_EQ(log.find(shorter), std::string::npos) << log;

  // The word is drawn in white on the dark window: by the text field while
  // the edit runs and by the box's label after it; nothing lights up elsewhere.
  EXPECT_GT(editingInk.first, 0.01) << "text field";
  EXPECT_EQ(editingInk.second, 0.0);
  EXPECT_GT(inactiveInk.first, 0.01) << "inactive label";
  EXPECT_EQ(inactiveInk.second, 0.0);
}

}  // namespace
