// Every welcome screen in English and in Japanese as a 1280 × 800 window
// shows it, kept as screenshots; the green root fills the window around the
// content.
#include "WelcomeFixture.h"
#include "shell/WelcomeConfirmPlayerScene.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "shell/WelcomeNewPlayerScene.h"
#include "shell/WelcomeStartScene.h"

namespace welcometest {
namespace {

class WelcomeScreenshotTest : public WelcomeWideTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WelcomeWideTest::SetUp();
    if (HasFatalFailure()) return;
    AppDelegate::getInstance()->setLanguage(GetParam().type);
    WelcomeExistingPlayerScene::sortType = 0;
    WelcomeExistingPlayerScene::scrollX = 0;
    WelcomeExistingPlayerScene::searchKeyword.clear();
  }
  void shoot(engine::Scene* made, const std::string& name) {
    run(made);
    frames(3);
    // The root colour at the window's left edge and between the mascots and the title.
    EXPECT_TRUE(uitest::near(pixel(4, 400), Rgb{2, 185, 135})) << name << " " << pixel(4, 400);
    screenshot("welcome_" + name + "_" + GetParam().code);
  }
};

TEST_P(WelcomeScreenshotTest, EveryWelcomeScreen) {
  shoot(WelcomeStartScene::createScene(), "title");
  shoot(WelcomeNewPlayerScene::createScene(), "nickname");
  makeUser("Kai");
  makeUser("Mika");
  makeUser("Sora");
  makeUser(GetParam().nickname);
  AppDelegate::getInstance()->setCurrentUser(GetParam().nickname);
  shoot(WelcomeConfirmPlayerScene::createScene(), "confirmation");
  shoot(WelcomeExistingPlayerScene::createScene(), "players");
  // The end of the row with "Add a user".
  pressOnly(engine::EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  screenshot("welcome_players_end_" + std::string(GetParam().code));
}

TEST_P(WelcomeScreenshotTest, MascotsIntroduceThemselves) {
  // The outermost mascots and one in the middle, one at a time: their
  // balloons stay on screen.
  for (int index : {0, 3, 6}) {
    auto* title = dynamic_cast<WelcomeStartScene*>(run(WelcomeStartScene::createScene()));
    ASSERT_NE(title, nullptr);
    tapScaled(title->getContentLayer()->getChildByTag(WelcomeStartScene::kMascotTag + index), index + 1);
    frames(20);
    EXPECT_EQ(runningScreen(), "WelcomeStartScene");
    screenshot("welcome_title_balloon" + std::to_string(index) + "_" + GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WelcomeScreenshotTest, screenshotLanguages(), languageName);

}  // namespace
}  // namespace welcometest
