// The daily limit reached: a student with a limit of 60 minutes (as the
// parents' page sets it), the language switched to the other one in the
// parents' menu (Japanese from an English desktop, English from a Japanese
// one); the developer page (the title screen's mascot gesture) sets the
// clock; the child's works give way to the time-over screen, whose Quit ends
// the run; a restart keeps the player, the language and the limit.

#include <ctime>

#include "app/flows/FlowFixture.h"
#include "editor/ProgrammingScene.h"
#include "online/PEUsageManager.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "shell/WelcomeStartScene.h"
#include "support/RunAgain.h"
#include "support/TestEnvironment.h"
#include "utils/PETimeUtils.h"

namespace flowtest {
namespace {

constexpr const char* kPlayer = "sora";
constexpr int kMascotTag = WelcomeStartScene::kMascotTag;

constexpr const char* kFoldersVariable = "HALCY_FLOW_FOLDERS";

class TimeOverFlowTest : public FlowTest {
 protected:
  // The language the flow chooses in the parents' menu: the other one than
  // the desktop's.
  engine::LanguageType chosenLanguage() const {
    return japanese() ? engine::LanguageType::ENGLISH : engine::LanguageType::JAPANESE;
  }
};

// The test process's own executable run again for the tests the filter
// names, on the folders below `root`; its exit status, -1 when it did not
// exit.
int runAgain(const std::string& filter, const std::string& root) {
  return halcytest::runTestsAgain(filter, {std::string(kFoldersVariable) + "=" + root});
}

TEST_P(TimeOverFlowTest, TheLimitReachedShowsTimeOverWhoseQuitEndsTheRun) {
  setFlowName("time-over");
  // The developer page's clock: noon of today.
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  gmtime_r(&now, &today);
  char mock[32];
  std::strftime(mock, sizeof mock, "%Y%m%d-120000", &today);
  const std::time_t noon = parseDateTime(mock);
  ASSERT_GT(noon, 0);

  // A student with a limit of 60 minutes (as the parents' page sets it) who
  // has played 61 minutes this morning.
  AppDelegate* delegate = AppDelegate::getInstance();
  delegate->setAgreed(true);
  ASSERT_TRUE(platform::createDirectories(delegate->getUserFolder(kPlayer) + "/userdata"));
  PEUser* user = delegate->getUser(kPlayer);
  halcytest::markHomeVisited(user);
  user->setTimeOverInSec(60 * 60);
  ASSERT_TRUE(launch());
  PEUsageManager* ledger = user->getUsageManager();
  ASSERT_NE(ledger, nullptr);
  ledger->beginTime(noon - 2 * 60 * 60);
  ledger->endTime(noon - 2 * 60 * 60 + 61 * 60);
  ASSERT_EQ(ledger->loadTodaysUsedSeconds(noon), 61 * 60);
  // Quit ends the run as the process entry has it end: the director ends.
  platform::setQuitHandler([] {
    if (engine::Director* running = engine::Director::existingInstance()) running->end();
  });
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  screenshot("title");

  // The developer page: the mascots tapped in its order, the clock set.
  for (int mascot : {6, 0, 6, 0, 3, 3, 6, 0}) {
    clickButton(dynamic_cast<PEButton*>(screen()->getContentLayer()->getChildByTag(kMascotTag + mascot)),
                "mascot");
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(arrive("SettingSceneDevelop")) << screenName();
  screenshot("developer-page");
  const Shown clock = find("input", "20191231-235959");
  ASSERT_TRUE(clock) << report();
  click(clock);
  ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << report();
  frames(20);
  screenshot("developer-keyboard");
  // The digits are on the number keys where the keyboard opens on letters.
  if (!find("key", "2")) {
    click(keyOfKind(PEKeyboardButton::NUMBER));
    frames(10);
  }
  for (const char* c = mock; *c != '\0'; ++c) {
    click("key", std::string(1, *c));
    if (HasFatalFailure()) return;
  }
  click("key", tr("OK"));
  frames(10);
  EXPECT_TRUE(find("input", mock)) << report();
  screenshot("developer-clock");
  click("button", tr("OK"));

  // The title again, the player, and the time-over screen over the home menu.
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  click(find("label", tr("Touch the screen to start!")));
  ASSERT_TRUE(arrive("WelcomeExistingPlayerScene")) << screenName();
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", kPlayer)); }, 10)) << report();
  click("button", kPlayer);
  // The home menu asks nothing; the child's works are a screen of play.
  ASSERT_TRUE(arrive("HomeScene")) << screenName();
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 10)) << report();
  // The other language, from the parents' menu.
  click("button", tr("Parents") + " " + tr("Teachers"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  click("item", tr("Language"));
  frames(30);
  click("item", japanese() ? "English" : "日本語");
  ASSERT_TRUE(until([&] { return app->getLanguage() == chosenLanguage(); }, 5));
  frames(20);
  clickButton(screen()->getBackButton(), "Back");
  ASSERT_TRUE(arrive("HomeScene")) << screenName();
  click("button", tr("My stuff"));
  ASSERT_TRUE(arrive("TimeOverScene")) << screenName() << " begin " << ledger->getBeginAt() << " role "
                                       << user->getRole() << " limit " << user->getTimeOverInSec();
  EXPECT_TRUE(showsText(oneLine(tr("That's all for today.\nQuit the app and go outside!")))) << report();
  screenshot("time-over");

  // Quit ends the run.
  click("button", tr("Quit"));
  for (int i = 0; i < 5 && engine::Director::existingInstance() != nullptr; ++i) frame();
  EXPECT_EQ(engine::Director::existingInstance(), nullptr) << "the run goes on after Quit";
  platform::setQuitHandler(nullptr);

  // The application started again on the same folders, in a process of its
  // own.
  EXPECT_EQ(runAgain("*TimeOverFlowTest.DISABLED_ARestartKeepsThePlayerTheLanguageAndTheLimit/" + language(),
                     halcytest::temporaryRoot()),
            0)
      << "the restart did not find what the first run left";
}

// Run by the flow above in a process of its own, on the folders it names.
TEST_P(TimeOverFlowTest, DISABLED_ARestartKeepsThePlayerTheLanguageAndTheLimit) {
  setFlowName("restart");
  const char* folders = std::getenv(kFoldersVariable);
  ASSERT_NE(folders, nullptr) << "run by the time-over flow only";
  ::setenv("XDG_DATA_HOME", (std::string(folders) + "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (std::string(folders) + "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (std::string(folders) + "config").c_str(), 1);
  ASSERT_TRUE(launch());
  EXPECT_EQ(app->getLanguage(), chosenLanguage()) << "the language chosen in the parents' menu";
  // The title screen: the terms were agreed to.
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  screenshot("title");
  click(find("label", tr("Touch the screen to start!")));
  ASSERT_TRUE(arrive("WelcomeExistingPlayerScene")) << screenName();
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", kPlayer)); }, 10)) << "the player\n"
                                                                                     << report();
  screenshot("players");
  EXPECT_EQ(app->getUser(kPlayer)->getTimeOverInSec(), 60 * 60) << "the limit";
}

INSTANTIATE_TEST_SUITE_P(Languages, TimeOverFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
