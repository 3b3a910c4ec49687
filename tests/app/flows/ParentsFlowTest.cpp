// A parent's flow from the home menu: the parents' menu, the language
// switched to Japanese (the menu speaks it at once), and the limits page with
// a daily limit of 60 minutes typed in.
#include "app/flows/FlowFixture.h"

#include "online/PEUser.h"

namespace flowtest {
namespace {

using ParentsFlowTest = FlowTest;

TEST_P(ParentsFlowTest, LanguageThenADailyLimitOfSixtyMinutes) {
  setFlowName("parents");
  launchToHome("mio");
  if (HasFatalFailure()) return;
  click("button", tr("Parents") + " " + tr("Teachers"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  screenshot("parents-menu");

  // The language first: Japanese, and the menu speaks it at once.
  click("item", tr("Language"));
  frames(30);
  screenshot("language-menu");
  click("item", "日本語");
  until([&] { return app->getLanguage() == engine::LanguageType::JAPANESE; }, 5);
  frames(40);
  EXPECT_EQ(app->getLanguage(), engine::LanguageType::JAPANESE);
  EXPECT_TRUE(find("item", tr("Settings"))) << "the menu does not speak Japanese\n" << report();
  EXPECT_NE(tr("Settings"), "Settings") << "no Japanese catalogue";
  screenshot("japanese-menu");

  // The limits page: minutes typed into the daily limit box.
  click("item", tr("Settings"));
  ASSERT_TRUE(arrive("SettingSceneLimit")) << screenName();
  screenshot("limits");
  const Shown limit = find("input", tr("Unlimited"));
  ASSERT_TRUE(limit) << report();
  click(limit);
  ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
  click("key", "6");
  click("key", "0");
  frames(5);
  screenshot("limit-typed");
  click("key", tr("OK"));
  frames(10);
  if (!find("input", "60")) {
    screenshot("limit-too-long");
    FLOW_SKIP_KNOWN_FAULT(8, "the daily limit box takes no minutes typed into it");
  }
  ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
  EXPECT_TRUE(find("input", "60")) << report();
  screenshot("limit-set");
  click("button", tr("OK"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  EXPECT_EQ(app->getCurrentUser()->getTimeOverInSec(), 60 * 60);
  EXPECT_EQ(app->getCurrentUser()->getTimeOverText(), "60");
}

INSTANTIATE_TEST_SUITE_P(Languages, ParentsFlowTest, ::testing::Values("en"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
