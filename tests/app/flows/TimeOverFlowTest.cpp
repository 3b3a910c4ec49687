// The daily limit reached: a student with a limit of 60 minutes (as the
// parents' page sets it), the language switched to Japanese in the parents'
// menu, a work made; the developer page (the title screen's mascot gesture)
// moves the clock two hours on; the home menu gives way to the time-over
// screen.
#include <ctime>

#include "app/flows/FlowFixture.h"
#include "editor/ProgrammingScene.h"
#include "online/PEUser.h"
#include "shell/WelcomeStartScene.h"
#include "projects/PEProjectRef.h"
#include "support/TestEnvironment.h"

namespace flowtest {
namespace {

constexpr const char* kPlayer = "sora";
constexpr int kMascotTag = WelcomeStartScene::kMascotTag;

using TimeOverFlowTest = FlowTest;

// Not run yet: from the player list this flow finds no way back to the title
// screen, where the developer page's gesture is; the restart on the same
// folders is still to come.
TEST_P(TimeOverFlowTest, DISABLED_TheLimitReachedShowsTimeOverWhoseQuitEndsTheRun) {
  setFlowName("time-over");
  // The ledger counts from the real clock; the mock clock moves two hours on
  // within the same day.
  const std::time_t now = std::time(nullptr);
  std::tm today{}, later{};
  const std::time_t moved = now + 2 * 60 * 60;
  gmtime_r(&now, &today);
  gmtime_r(&moved, &later);
  if (today.tm_yday != later.tm_yday) GTEST_SKIP() << "too close to midnight for two hours more of the same day";
  char mock[32];
  std::strftime(mock, sizeof mock, "%Y%m%d-%H%M%S", &later);

  AppDelegate::getInstance()->getUser(kPlayer)->setTimeOverInSec(60 * 60);
  launchToHome(kPlayer);
  if (HasFatalFailure()) return;
  screenshot("home");

  // The language, from the parents' menu.
  click("button", tr("Parents") + " " + tr("Teachers"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  click("item", tr("Language"));
  frames(30);
  click("item", "日本語");
  ASSERT_TRUE(until([&] { return app->getLanguage() == engine::LanguageType::JAPANESE; }, 5));
  frames(20);
  clickButton(screen()->getBackButton(), "Back");
  ASSERT_TRUE(arrive("HomeScene")) << screenName();

  // Back through the player list to the title screen.
  for (int i = 0; i < 4 && screenName() != "WelcomeStartScene"; ++i) {
    const std::string leaving = screenName();
    clickButton(screen()->getBackButton(), "Back");
    until([&] { return screenName() != leaving && !inTransition(); }, 5);
    frames(20);
  }
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  screenshot("title");

  // The developer page: the mascots tapped in its order, the clock moved on.
  for (int mascot : {6, 0, 6, 0, 3, 3, 6, 0}) {
    clickButton(dynamic_cast<PEButton*>(screen()->getContentLayer()->getChildByTag(kMascotTag + mascot)), "mascot");
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(arrive("SettingSceneDevelop")) << screenName();
  screenshot("developer-page");
  const Shown clock = find("input", "20191231-235959");
  ASSERT_TRUE(clock) << report();
  click(clock);
  ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << report();
  std::u32string typed;
  for (const char* c = mock; *c != '\0'; ++c) typed += static_cast<char32_t>(*c);
  input->characters(typed);
  click("key", tr("OK"));
  frames(10);
  EXPECT_TRUE(find("input", mock)) << report();
  click("button", tr("OK"));

  // The title again, the player, and the time-over screen over the home menu.
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  click(find("label", tr("Touch the screen to start!")));
  ASSERT_TRUE(arrive("WelcomeExistingPlayerScene")) << screenName();
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", kPlayer)); }, 10)) << report();
  click("button", kPlayer);
  ASSERT_TRUE(arrive("TimeOverScene")) << screenName();
  EXPECT_TRUE(showsTextPart(oneLine(tr("That's all for today.\nQuit the app and go outside!")))) << report();
  screenshot("time-over");
  std::cout << report();
}

INSTANTIATE_TEST_SUITE_P(Languages, TimeOverFlowTest, ::testing::Values("en"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
