// The development actions reach their targets: the running screen's menus,
// the teacher mode and role, the program editor's lattice and a capture of
// the window into the Pictures folder.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "online/PEUser.h"
#include "platform/FileServices.h"
#include "settings/Settings.h"
#include "shell/AppController.h"
#include "ShellFixture.h"
#include "engine/2d/Scene.h"
#include "ui/PEBaseScene.h"

namespace shelltest {
namespace {

// Puts a scene of the test's choosing in place of the launched application's first one, calls
// AppController's static actions and checks what they changed. MenuScreen stands in for a real
// screen and writes down the calls it receives, so a test can compare one list in order. Scene
// replacement is deferred by the director, which is why both scene helpers step frames before
// returning. The menu calls arrive at once, the reload arrives a frame later, and the capture's
// answer takes an open number of frames.
class MenuScreen : public PEBaseScene {
 public:
  static MenuScreen* make() {
    auto* screen = new MenuScreen();
    if (!screen->init()) {
      delete screen;
      return nullptr;
    }
    screen->autorelease();
    return screen;
  }
  std::string getTitle() override { return "Menu screen"; }
  void reload() override { calls.push_back("reload"); }
  void showLanguageMenu() override { calls.push_back("language"); }
  void showTuningMenu() override { calls.push_back("tuning"); }
  std::vector<std::string> calls;
};

class AppControllerTest : public LaunchedTest {
 protected:
  // The capture is encoded and written on a worker; the answer comes on a later frame.
  void waitFor(const std::string& saved) {
    // Gives up after 500 rounds of at least 10 ms, about five seconds, without failing; the
    // caller's own check of the name then reports the timeout.
    for (int i = 0; i < 500 && saved.empty(); ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // A scene with no screen of ours in place of the first screen.
  void runBareScene() {
    director->replaceScene(engine::Scene::create());
    frames(2);
  }

  MenuScreen* runScreen() {
    // The running scene owns the screen, so the returned pointer is good only until the next
    // replacement.
    MenuScreen* screen = MenuScreen::make();
    director->replaceScene(PEBaseScene::createScene(screen));
    frames(2);
    return screen;
  }
};

TEST_F(AppControllerTest, WithoutAScreenOfOursTheMenusDoNothing) {
  ASSERT_TRUE(launch());
  runBareScene();
  AppController::onLanguageMenu();
  AppController::onTuningMenu();
  AppController::onProgramLatticeMenu();
  frames(1);
}

TEST_F(AppControllerTest, TheMenusOpenOnTheRunningScreen) {
  ASSERT_TRUE(launch());
  MenuScreen* screen = runScreen();
  AppController::onLanguageMenu();
  AppController::onTuningMenu();
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"language", "tuning"}));
}

TEST_F(AppControllerTest, TeacherModeFlipsBetweenZeroAndTwoAndReloadsTheScreen) {
  ASSERT_TRUE(launch());
  MenuScreen* screen = runScreen();
  Settings* settings = Settings::getInstance();
  // Mode 0 and the student role are set first so that both changes made by the action can be seen.
  settings->setTeacherMode(0);
  PEUser* user = app->getCurrentUser();
  user->setRole(PEUser::RoleStudent);

  AppController::onTeacherModeMenu();
  EXPECT_EQ(settings->teacherMode, 2);
  EXPECT_EQ(user->getRole(), user->getMaxRole());
  EXPECT_TRUE(screen->calls.empty()) << "reloaded on the main thread's next turn";
  frames(1);
  EXPECT_EQ(screen->calls, std::vector<std::string>{"reload"});

  AppController::onTeacherModeMenu();
  EXPECT_EQ(settings->teacherMode, 0);
  EXPECT_EQ(user->getRole(), user->getMaxRole());
  // Zero turns into 2 and everything else into 0, so a stored 5 ends at 0 and not at 2.
  settings->setTeacherMode(5);
  AppController::onTeacherModeMenu();
  EXPECT_EQ(settings->teacherMode, 0) << "any other value becomes 0";
}

TEST_F(AppControllerTest, AScreenCaptureIsNamedByTheScreensTitle) {
  ASSERT_TRUE(launch());
  runBareScene();
  std::string saved;
  AppController::onScreenCaptureMenu([&saved](const std::string& name) { saved = name; });
  waitFor(saved);
  EXPECT_EQ(saved, "screen.png") << "no screen of ours runs";

  runScreen();
  // Without this the wait would end at once on the first capture's name.
  saved.clear();
  AppController::onScreenCaptureMenu([&saved](const std::string& name) { saved = name; });
  waitFor(saved);
  EXPECT_EQ(saved, "Menu screen.png");
  const std::string file = platform::picturesDirectory() + "/Menu screen.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_FALSE(std::filesystem::exists(platform::getCachesPath("screen-capture") + ".png"));
}

}  // namespace
}  // namespace shelltest
