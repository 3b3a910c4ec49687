// A parent's flow from the home menu: the parents' menu, the limits page with
// a daily limit of 60 minutes typed on its own keys, then the language
// switched to the other one (Japanese from an English desktop, English from a
// Japanese one): the menu speaks it at once, and so do the home menu, its New
// work list and the work made from it.
#include "app/flows/FlowFixture.h"
#include "editor/ProgrammingScene.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "support/FailingFolder.h"
#include "utils/PESaveFailure.h"

namespace flowtest {
namespace {

class ParentsFlowTest : public FlowTest {
 protected:
  // The minutes typed into the limits page's daily limit box on the keys the
  // page shows, photographed as `shot` before the keyboard's OK.
  void typeLimit(const std::string& minutes, const std::string& shot) {
    const Shown limit = find("input", tr("Unlimited"));
    ASSERT_TRUE(limit) << report();
    click(limit);
    ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
    for (char digit : minutes) click("key", std::string(1, digit));
    frames(5);
    if (!shot.empty()) screenshot(shot);
    click("key", tr("OK"));
    frames(10);
    ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
  }
};

TEST_P(ParentsFlowTest, ADailyLimitOfSixtyMinutesThenTheOtherLanguageEverywhere) {
  setFlowName("parents");
  launchToHome(japanese() ? "みお" : "mio");
  if (HasFatalFailure()) return;
  click("button", tr("Parents") + " " + tr("Teachers"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  screenshot("parents-menu");
  // Every row whole above the back button's corner, and placed as it is
  // again after a page.
  const auto rows = [&] {
    std::vector<Shown> found;
    for (const Shown& s : shown()) {
      if (s.kind == "item") found.push_back(s);
    }
    return found;
  };
  const std::vector<Shown> firstRows = rows();
  ASSERT_FALSE(firstRows.empty()) << report();
  const Shown back = describe(screen()->getBackButton(), "button");
  for (const Shown& row : firstRows) {
    EXPECT_LE(row.top + row.height, back.top) << "\"" << row.text << "\" runs into the bottom of the window";
  }

  // The limits page, in the desktop's language: minutes typed into the daily
  // limit box on the keys the page shows.
  click("item", tr("Settings"));
  ASSERT_TRUE(arrive("SettingSceneLimit")) << screenName();
  screenshot("limits");
  typeLimit("60", "limit-typed");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(find("input", "60")) << report();
  screenshot("limit-set");
  click("button", tr("OK"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  const std::vector<Shown> rowsAgain = rows();
  ASSERT_EQ(rowsAgain.size(), firstRows.size());
  for (size_t i = 0; i < firstRows.size(); ++i) {
    EXPECT_EQ(rowsAgain[i].text, firstRows[i].text);
    EXPECT_NEAR(rowsAgain[i].top, firstRows[i].top, 1)
        << "\"" << firstRows[i].text << "\" moved after the page";
  }
  EXPECT_EQ(app->getCurrentUser()->getTimeOverInSec(), 60 * 60);
  EXPECT_EQ(app->getCurrentUser()->getTimeOverText(), "60");

  // The other language, and the menu speaks it at once.
  const std::string settingsBefore = tr("Settings");
  const engine::LanguageType other =
      japanese() ? engine::LanguageType::ENGLISH : engine::LanguageType::JAPANESE;
  click("item", tr("Language"));
  frames(30);
  screenshot("language-menu");
  click("item", japanese() ? "English" : "日本語");
  until([&] { return app->getLanguage() == other; }, 5);
  frames(40);
  ASSERT_EQ(app->getLanguage(), other);
  EXPECT_NE(tr("Settings"), settingsBefore) << "the catalogue did not change";
  EXPECT_TRUE(find("item", tr("Settings"))) << "the menu does not speak the new language\n" << report();
  EXPECT_FALSE(find("item", settingsBefore)) << "the menu still speaks the old language\n" << report();
  screenshot("menu-in-the-other-language");

  // The home menu, its New work list and the work made from it speak it too.
  clickButton(screen()->getBackButton(), "Back");
  ASSERT_TRUE(arrive("HomeScene")) << screenName();
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 10)) << report();
  for (const char* tile : {"New work", "My stuff", "Put together", "Rewards"}) {
    EXPECT_TRUE(find("button", tr(tile))) << "the home menu has no \"" << tr(tile) << "\"\n" << report();
  }
  screenshot("home-in-the-other-language");
  startNewWork("new-work-in-the-other-language");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  auto* scene = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(scene, nullptr);
  const std::string name = scene->project->getName("");
  EXPECT_EQ(name, japanese() ? "project1" : "プロジェクト1");
  EXPECT_TRUE(showsText(name)) << "the editor does not show the work's name\n" << report();
  screenshot("editor-in-the-other-language");
}

TEST_P(ParentsFlowTest, ALimitThePlayersFolderCannotTakeIsToldAndThePageStaysUntilItIsKept) {
  setFlowName("parents-read-only");
  launchToHome(japanese() ? "りく" : "riku");
  if (HasFatalFailure()) return;
  PEUser* player = app->getCurrentUser();
  ASSERT_NE(player, nullptr);
  const std::string settingsFile = player->getSettingsJsonPath();
  const std::string before = readFile(settingsFile);
  click("button", tr("Parents") + " " + tr("Teachers"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  click("item", tr("Settings"));
  ASSERT_TRUE(arrive("SettingSceneLimit")) << screenName();
  typeLimit("45", "");
  if (HasFatalFailure()) return;
  {
    // The player's folder stops taking writes, as one made read-only does.
    halcytest::FailingFolder readOnly(player->getUserDataFolder(), halcytest::FailingFolder::READ_ONLY);
    if (!readOnly.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    click("button", tr("OK"));
    EXPECT_EQ(done(tr("Save"), "limit-not-kept"), oneLine(saveFailureMessage("The folder cannot be written to")));
    frames(30);
    EXPECT_EQ(screenName(), "SettingSceneLimit") << "the page went as if the limit were kept";
    EXPECT_TRUE(find("input", "45")) << "the limit typed is gone\n" << report();
    EXPECT_EQ(readFile(settingsFile), before);
    screenshot("limits-still-open");
  }
  // Writable again, the same OK keeps the limit and leaves.
  click("button", tr("OK"));
  ASSERT_TRUE(arrive("SettingScene")) << screenName();
  EXPECT_NE(readFile(settingsFile).find("\"timeOverInSec\":2700"), std::string::npos) << readFile(settingsFile);
}

INSTANTIATE_TEST_SUITE_P(Languages, ParentsFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
