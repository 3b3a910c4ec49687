/*
 * Runs an Application without a real window and checks its frame timing, shutdown, language
 * detection and URL opening. ScriptedApplication launches a ClosingView whose poll count ends the
 * loop, feeds the loop scripted clock readings and records the sleeps it asks for, so no test
 * waits for real frames. The director is a process-wide singleton: a test that leaves one alive
 * finishes with endDirector(), so that the next test starts without it. Environment variables are
 * process-wide too, and the language and URL tests overwrite them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "support/TestEnvironment.h"

namespace {

using engine::Application;
using engine::LanguageType;

// A window that asks to close after a number of event polls; it can be
// closed through the view (no window left) or still have its window.
class ClosingView : public engine::GLView {
 public:
  ClosingView(int polls, bool keepsWindow) : _pollsLeft(polls), _keepsWindow(keepsWindow) {}
  // Counts down on each poll. With one poll a frame, ClosingView(3, ...) gives three frames before
  // windowShouldClose() turns true.
  void pollEvents() override { --_pollsLeft; }
  bool windowShouldClose() override { return _pollsLeft <= 0; }
  // Tells the application after the loop whether a window is still there; true leads to the
  // director being ended.
  bool isOpenGLReady() override { return _keepsWindow; }

 private:
  int _pollsLeft;
  bool _keepsWindow;
};

// Launches a closing view and an empty scene; the clock reads from a script.
class ScriptedApplication : public Application {
 public:
  // A negative frame count makes the launch fail. The clock script needs two readings per frame,
  // one before and one after it.
  ScriptedApplication(int frames, bool keepsWindow, std::vector<int64_t> clockReadings,
                      float interval = 1.0f / 60)
      : _frames(frames), _keepsWindow(keepsWindow), _interval(interval), _readings(std::move(clockReadings)) {
    // at() throws when the loop reads the clock more often than scripted, so an extra frame can't
    // go unnoticed. Both lambdas capture this, so the object must stay where it was built.
    setRunLoopClock([this] { return _readings.at(_next++); });
    setRunLoopSleeper([this](int64_t microseconds) { sleeps.push_back(microseconds); });
  }

  bool applicationDidFinishLaunching() override {
    // Returns before the director is touched, so a failed launch leaves no view behind.
    if (_frames < 0) return false;
    auto* director = engine::Director::getInstance();
    auto* view = new ClosingView(_frames, _keepsWindow);
    director->setOpenGLView(view);
    // Gives up the reference from new once the director has the view; the loop goes on using the
    // view after this.
    view->release();
    // The interval is handed to the director, not to the application; the zero-interval test
    // relies on it reaching the run loop from there.
    director->setAnimationInterval(_interval);
    director->runWithScene(engine::Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

  std::vector<int64_t> sleeps;

 private:
  int _frames;
  bool _keepsWindow;
  float _interval;
  std::vector<int64_t> _readings;
  size_t _next = 0;
};

// Looks for an existing director instead of calling getInstance(), which would make one just to
// tear it down. The mainLoop() pass has to follow end(), because the run loop has already returned
// and won't make another.
void endDirector() {
  if (auto* director = engine::Director::existingInstance()) {
    director->end();
    director->mainLoop();
  }
}

struct IntervalCase {
  float seconds;
  int64_t milliseconds;
};

TEST(ApplicationTest, TheIntervalIsKeptInWholeMillisecondsTruncated) {
  // Fractions are dropped, not rounded: 1/60 s is 16.67 ms and gives 16, and 0.9 ms gives 0.
  const IntervalCase cases[] = {{1.0f / 60, 16}, {1.0f / 30, 33}, {0.25f, 250}, {0.0009f, 0}, {0.0f, 0}};
  ScriptedApplication application(0, false, {});
  // Read before any set call and without a launch, so this is the application's own default and
  // not the constructor's interval.
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 16);
  for (const IntervalCase& c : cases) {
    application.setAnimationInterval(c.seconds);
    EXPECT_EQ(application.getAnimationIntervalMilliseconds(), c.milliseconds) << c.seconds;
  }
}

TEST(ApplicationTest, EachFrameSleepsForTheRestOfTheIntervalAndALongFrameNotAtAll) {
  // Three frames of 5, 20 and 16 ms (clock read before and after each).
  ScriptedApplication application(3, false, {1000, 1005, 2000, 2020, 3000, 3016});
  EXPECT_EQ(application.run(), 0);
  // The interval is 16 ms. The first frame took 5, leaving 11 ms or 11000 microseconds; the second
  // overran, and the third left exactly nothing, which must not produce a sleep of zero.
  EXPECT_EQ(application.sleeps, (std::vector<int64_t>{11000}));
  endDirector();
}

TEST(ApplicationTest, AnIntervalOfZeroNeverSleeps) {
  ScriptedApplication application(2, false, {0, 0, 0, 0}, 0.0f);
  EXPECT_EQ(application.run(), 0);
  EXPECT_TRUE(application.sleeps.empty());
  endDirector();
}

TEST(ApplicationTest, AFailedLaunchReturnsOneWithoutAView) {
  // The clock script is empty, so entering the loop at all would throw.
  ScriptedApplication application(-1, false, {});
  EXPECT_EQ(application.run(), 1);
  // getInstance() makes a director if there is none, which is why this test has to end it as well.
  EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), nullptr);
  endDirector();
}

TEST(ApplicationTest, AWindowClosedThroughTheViewLeavesTheDirectorAlone) {
  ScriptedApplication application(1, false, {0, 1});
  EXPECT_EQ(application.run(), 0);
  EXPECT_NE(engine::Director::existingInstance(), nullptr);
  endDirector();
}

TEST(ApplicationTest, AWindowStillOpenAfterTheLoopEndsTheDirector) {
  ScriptedApplication application(1, true, {0, 1});
  EXPECT_EQ(application.run(), 0);
  // The run itself has ended the director, so endDirector() has nothing to do here.
  EXPECT_EQ(engine::Director::existingInstance(), nullptr);
}

// One environment and the expected answer. A null value means the variable is unset, while an
// empty string means it is set but empty.
struct LanguageCase {
  const char* language;  // LANGUAGE
  const char* lcAll;
  const char* lang;
  LanguageType type;
  const char* code;
};

TEST(ApplicationTest, TheLanguageComesFromTheFirstLocaleVariableSet) {
  // LANGUAGE goes before LC_ALL, and LC_ALL before LANG. An empty LANGUAGE is passed over, and of
  // a list such as de:ja the first entry counts. Type and code can differ: sv has no type of its
  // own here and reports ENGLISH, yet keeps its code, while the three-letter fil falls back to en
  // for both.
  const LanguageCase cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", LanguageType::JAPANESE, "ja"},
      {nullptr, nullptr, "C", LanguageType::ENGLISH, "en"},
      {nullptr, nullptr, "C.UTF-8", LanguageType::ENGLISH, "en"},
      {nullptr, nullptr, nullptr, LanguageType::ENGLISH, "en"},
      {nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", LanguageType::FRENCH, "fr"},
      {"de:ja", "fr_FR.UTF-8", "ja_JP.UTF-8", LanguageType::GERMAN, "de"},
      {"", nullptr, "nb_NO", LanguageType::NORWEGIAN, "nb"},
      {nullptr, nullptr, "sv_SE.UTF-8", LanguageType::ENGLISH, "sv"},
      {nullptr, nullptr, "fil_PH", LanguageType::ENGLISH, "en"},
  };
  ScriptedApplication application(0, false, {});
  auto set = [](const char* name, const char* value) {
    // setenv() needs a real string, so null is turned into removing the variable.
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  // Cleared once, so that a value inherited from the shell can't influence the rows.
  unsetenv("LC_MESSAGES");
  for (const LanguageCase& c : cases) {
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LANG", c.lang);
    // Streaming a null char pointer is undefined, hence the replacement text.
    EXPECT_EQ(application.getCurrentLanguage(), c.type) << (c.lang ? c.lang : "(none)");
    EXPECT_STREQ(application.getCurrentLanguageCode(), c.code) << (c.lang ? c.lang : "(none)");
  }
}

TEST(ApplicationTest, VersionAndPlatform) {
  ScriptedApplication application(0, false, {});
  EXPECT_FALSE(application.getVersion().empty());
  EXPECT_EQ(application.getTargetPlatform(), engine::ApplicationProtocol::Platform::MAC);
  application.setStartupPath("C:\\halcy\\bin");
  // Backslashes come back as forward slashes.
  EXPECT_EQ(application.getStartupPath(), "C:/halcy/bin");
}

TEST(ApplicationTest, OnlyWebAndMailAddressesAreOpenedAndTheyArePassedAsOneArgument) {
  // A stand-in opener first on the path writes down the arguments it got.
  const std::string folder = halcytest::makeTemporaryFolder("opener");
  const std::string log = folder + "opened.txt";
  {
    std::ofstream script(folder + "xdg-open");
    // Brackets each argument on a line of its own, so a URL split at its space would show up as
    // two bracketed pieces.
    script << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done >> '" << log << "'\n";
  }
  chmod((folder + "xdg-open").c_str(), 0755);
  setenv("PATH", (folder + ":" + std::getenv("PATH")).c_str(), 1);

  ScriptedApplication application(0, false, {});
  // Other schemes, an empty string, a command-line option and a plain path must all be turned down
  // before an opener is started.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "", "--help", "halcy://open",
                              "/usr/bin/xterm", "ftp://example.com/"}) {
    EXPECT_FALSE(application.openURL(refused)) << refused;
  }
  // The space, the semicolon and the $(id) would each change the command if a shell read this
  // text; it has to arrive unchanged.
  const std::string url = "https://example.com/a b?x=1;touch /tmp/no&y=$(id)";
  EXPECT_TRUE(application.openURL(url));
  // The scheme is matched without regard to case, and the address is passed on as it was written.
  EXPECT_TRUE(application.openURL("MAILTO:someone@example.com"));

  std::string opened;
  // The opener may still be running when openURL() returns, so the log is read again for up to 500
  // times 10 ms, about five seconds. The two lines may come in either order.
  for (int attempt = 0; attempt < 500; ++attempt) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    opened = text.str();
    if (opened.find("MAILTO") != std::string::npos && opened.find("https") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(opened.find("[" + url + "]\n"), std::string::npos) << opened;
  EXPECT_NE(opened.find("[MAILTO:someone@example.com]\n"), std::string::npos) << opened;
}

}  // namespace
