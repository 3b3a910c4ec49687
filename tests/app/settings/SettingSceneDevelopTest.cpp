// The developer settings page: its rows, the checks when the keyboard closes
// (the mock time and the address the API tokens may go to), what OK stores
// and where the page goes, closing without storing, and the two ways in.
#include "settings/SettingSceneDevelop.h"

#include "SettingsPageFixture.h"
#include "settings/SettingPageScene.h"
#include "shell/AppController.h"
#include "shell/WelcomeStartScene.h"
#include "utils/PELog.h"

namespace settingstest {
namespace {

// The queue of pending URLs belongs to the one AppDelegate and outlasts a test. It is drained in
// SetUp for what earlier tests left, and in TearDown for the tests to come.
class SettingSceneDevelopTest : public SettingsPageTest {
 protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    while (AppDelegate::getInstance()->hasPendingUrl()) AppDelegate::getInstance()->popPendingUrl();
  }
  void TearDown() override {
    while (AppDelegate::getInstance()->hasPendingUrl()) AppDelegate::getInstance()->popPendingUrl();
    SettingsPageTest::TearDown();
  }
  SettingSceneDevelop* openDevelop() { return pushPage<SettingSceneDevelop>(SettingSceneDevelop::createScene); }
  // An empty result stands for a missing file, so after removeMySettings it shows that nothing has
  // been stored since.
  static std::string mySettings() { return readText(platform::getApplicationSupportPath("my-settings.json")); }
  // The result of remove is ignored, because a file that was already missing serves the tests just
  // as well.
  static void removeMySettings() { std::remove(platform::getApplicationSupportPath("my-settings.json").c_str()); }
};

TEST_F(SettingSceneDevelopTest, RowsStartFromTheSettings) {
  Settings* settings = Settings::getInstance();
  // Set before the page is opened, as the rows take their texts from the settings at that point.
  settings->setMockTime("20200102-030405");
  SettingSceneDevelop* page = openDevelop();
  ASSERT_NE(page, nullptr);
  PEDialogBox* box = page->dialogBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->titleLabel->getString(), "Development Settings");
  EXPECT_EQ(box->frameLayer->getContentSize(), Size(600, 360));
  EXPECT_NE(box->closeButton, nullptr);
  EXPECT_EQ(box->infoButton, nullptr);
  EXPECT_EQ(labelTexts(box), (std::vector<std::string>{"API Base URL", "Mock time", "Custom URL", "Log"}));
  // The custom URL starts empty, while the log row shows the level as a number, here -1.
  EXPECT_EQ(boxTexts(box), (std::vector<std::string>{kServer, "20200102-030405", "", "-1"}));
  const std::vector<PEInputBox*> boxes = rowsOf<PEInputBox>(box);
  // The rows are 54 points apart: boxes 50 high with 4 between them. The first centre is half a
  // row down at -27, the next at -27 - 54 = -81, and four rows make the scroll height of 216
  // checked below.
  const float centres[] = {-27, -81, -135, -189};
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->getContentSize(), Size(350, 50)) << i;
    EXPECT_FLOAT_EQ(boxes[i]->getBoundingBox().getMinX(), 160) << i;
    EXPECT_FLOAT_EQ(boxes[i]->getPositionY(), centres[i]) << i;
  }
  EXPECT_EQ(page->getApiBox()->getPlaceholderLabel()->getString(), "https://");
  EXPECT_EQ(page->getMockTimeBox()->getPlaceholderLabel()->getString(), "20191231-235959");
  EXPECT_EQ(page->getCustomUrlBox()->getPlaceholderLabel()->getString(), "halcy:///");
  EXPECT_EQ(page->getApiBox()->maxLength, 255);
  EXPECT_EQ(page->getCustomUrlBox()->maxLength, 255);
  // 15 is the exact length of a full mock time: eight digits, a hyphen and six digits.
  EXPECT_EQ(page->getMockTimeBox()->maxLength, 15);
  EXPECT_EQ(page->getLogBox()->maxLength, 0);
  EXPECT_EQ(page->getMockTimeBox()->keyboardKind, PEKeyboard::NUMBER);
  EXPECT_EQ(page->getLogBox()->keyboardKind, PEKeyboard::NUMBER);
  // A scanned code goes into the API box, whose row also carries the scan button.
  EXPECT_EQ(page->getBarcodeInputBox(), page->getApiBox());
  EXPECT_NE(page->getApiBox()->getParent()->getChildByTag(SettingPageScene::kScanButtonTag), nullptr);
  PEScrollingLayer* column = columnOf(box);
  ASSERT_NE(column, nullptr);
  EXPECT_FLOAT_EQ(column->getScrollRect().size.height, 216);
  EXPECT_FALSE(column->verticalScrollEnabled);
  expectRowsClear(box);
}

TEST_F(SettingSceneDevelopTest, AMockTimeTheClockCannotReadIsCleared) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // One good form, then a date one digit short, a time one digit short, a missing hyphen, letters
  // and nothing at all. A text is kept whole or cleared, not trimmed or repaired.
  const Case cases[] = {
      {"20191231-235959", "20191231-235959"}, {"2019123-235959", ""}, {"20191231-23595", ""},
      {"20191231235959", ""},                 {"abc", ""},            {"", ""},
  };
  SettingSceneDevelop* page = openDevelop();
  ASSERT_NE(page, nullptr);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.typed);
    // The check runs when the keyboard closes, so the text has to be typed and the keyboard
    // closed; setText alone would not set it off.
    typeAndClose(page->getMockTimeBox(), each.typed);
    EXPECT_EQ(page->getMockTimeBox()->getText(), each.kept);
  }
}

TEST_F(SettingSceneDevelopTest, OnlyAnAddressTheTokensMayGoToIsKept) {
  struct Case {
    const char* typed;
    bool kept;
  };
  const Case cases[] = {
      {"https://api.example.test", true},
      {"https://staging.example.test/api/", true},
      {"http://127.0.0.1:8080", true},
      {"http://[::1]:8080", true},
      {"", true},
      {"http://api.example.test", false},
      {"http://localhost:8080", false},
      {"httpfoo", false},
      {"ftp://api.example.test", false},
      {"https://api.example .test", false},
  };
  SettingSceneDevelop* page = openDevelop();
  ASSERT_NE(page, nullptr);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.typed);
    typeAndClose(page->getApiBox(), each.typed);
    EXPECT_EQ(page->getApiBox()->getText(), each.kept ? each.typed : "");
    // A scanned address is checked the same way.
    page->getApiBox()->setText("https://before.example.test");
    page->onBarcode(each.typed);
    EXPECT_EQ(page->getApiBox()->getText(),
              std::string(each.typed).empty() ? "https://before.example.test" : (each.kept ? each.typed : ""));
  }
}

TEST_F(SettingSceneDevelopTest, OkWithNothingChangedStillStoresEveryRowAndShowsTheTitleScreen) {
  // With the file gone, any text found after OK must have been written by it.
  removeMySettings();
  SettingSceneDevelop* page = openDevelop();
  ASSERT_NE(page, nullptr);
  tapNode(page->getOkButton());
  EXPECT_NE(mySettings(), "") << "written again";
  ASSERT_TRUE(AppDelegate::getInstance()->hasPendingUrl()) << "the empty custom URL is queued";
  EXPECT_EQ(AppDelegate::getInstance()->popPendingUrl(), "");
  EXPECT_FALSE(AppDelegate::getInstance()->hasPendingUrl());
  EXPECT_EQ(Settings::getInstance()->apiBaseUrl, kServer);
  // 0 means that no mock time is in force, which is what the empty row stands for.
  EXPECT_EQ(getMockTime(), 0);
  EXPECT_EQ(settledScreen(), "WelcomeStartScene");
}

TEST_F(SettingSceneDevelopTest, OkStoresTheRows) {
  struct Case {
    const char* name;
    const char* api;
    const char* mockTime;
    const char* url;
    const char* log;
    std::string apiStored;
    time_t mockStored;
    int logStored;
  };
  // The first case loses its trailing slash when stored. In the second, the empty API row brings
  // back kServer, and the log text abc reads as level 0. In the third, setText passes by the check
  // made when the keyboard closes, so OK has to refuse the address itself and fall back to
  // kServer.
  const Case cases[] = {
      {"a custom server", "https://custom.example.test/", "20191231-235959", "halcy:///space_app/7", "2",
       "https://custom.example.test", parseDateTime("20191231-235959"), 2},
      {"back to the configured server", "", "", "halcy:///", "abc", kServer, 0, 0},
      {"a refused address put in without a keyboard", "http://api.example.test", "", "", "0", kServer, 0, 0},
  };
  // The cases share one Settings object and their order matters: the second finds the server, mock
  // time and log level of the first still set and has to undo them.
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    SettingSceneDevelop* page = openDevelop();
    ASSERT_NE(page, nullptr);
    page->getApiBox()->setText(each.api);
    page->getMockTimeBox()->setText(each.mockTime);
    page->getCustomUrlBox()->setText(each.url);
    page->getLogBox()->setText(each.log);
    tapNode(page->getOkButton());
    Settings* settings = Settings::getInstance();
    EXPECT_EQ(settings->apiBaseUrl, each.apiStored);
    const std::string everyKind = each.apiStored;
    // A custom API address also takes the place of the contest, classroom and space addresses.
    // With the configured server each of them returns to its own default.
    EXPECT_EQ(settings->contestUrl, everyKind == kServer ? settings->defaultContestUrl : everyKind);
    EXPECT_EQ(settings->classroomUrl, everyKind == kServer ? settings->defaultClassroomUrl : everyKind);
    EXPECT_EQ(settings->spaceUrl, everyKind == kServer ? settings->defaultSpaceUrl : everyKind);
    EXPECT_EQ(getMockTime(), each.mockStored);
    // Compares two truth values. With a mock time in force the clock must give exactly that time;
    // without one the expected value is 0, and the real clock must differ from it.
    EXPECT_EQ(getCurrentTime() == each.mockStored, each.mockStored != 0);
    EXPECT_EQ(settings->logLevel, each.logStored);
    // Logging is on only above level 0: level 2 turns it on, and the two cases that store 0 turn
    // it off.
    EXPECT_EQ(PELog_IsEnabled(), each.logStored > 0);
    // Popping also takes the entry off the queue, so the next case reads its own URL.
    EXPECT_EQ(AppDelegate::getInstance()->popPendingUrl(), each.url);
    EXPECT_EQ(settledScreen(), "WelcomeStartScene");
  }
}

TEST_F(SettingSceneDevelopTest, ClosingStoresNothingAndShowsTheTitleScreen) {
  // Both ways out must behave alike. The four rows are filled with values that OK would store, so
  // anything stored on the way out shows up in the checks below.
  for (const char* way : {"close button", "Escape"}) {
    SCOPED_TRACE(way);
    removeMySettings();
    SettingSceneDevelop* page = openDevelop();
    ASSERT_NE(page, nullptr);
    page->getApiBox()->setText("https://custom.example.test");
    page->getMockTimeBox()->setText("20191231-235959");
    page->getCustomUrlBox()->setText("halcy:///x");
    page->getLogBox()->setText("3");
    if (std::string(way) == "Escape") {
      escape();
    } else {
      tapNode(page->dialogBox->closeButton);
    }
    EXPECT_EQ(settledScreen(), "WelcomeStartScene");
    Settings* settings = Settings::getInstance();
    EXPECT_EQ(settings->apiBaseUrl, kServer);
    EXPECT_EQ(getMockTime(), 0);
    // -1 is the level that was there before the page opened, not the 3 put into the row.
    EXPECT_EQ(settings->logLevel, -1);
    EXPECT_FALSE(AppDelegate::getInstance()->hasPendingUrl());
    EXPECT_EQ(mySettings(), "");
  }
}

TEST_F(SettingSceneDevelopTest, ANextSceneIsWhereThePageGoes) {
  SettingSceneDevelop* page = openDevelop();
  ASSERT_NE(page, nullptr);
  // A scene set here takes the place of the title screen, where closing leads in the tests above.
  page->setNextScene(PEBaseScene::createScene(uitest::TestScreen::make()));
  tapNode(page->dialogBox->closeButton);
  EXPECT_EQ(settledScreen(), "TestScreen");
}

TEST_F(SettingSceneDevelopTest, TheTitleScreensGestureOpensThePage) {
  director->replaceScene(WelcomeStartScene::createScene());
  frames(3);
  auto* title = dynamic_cast<WelcomeStartScene*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(title, nullptr);
  // Records the gesture's taps directly, in the order the constant lists them, without touching
  // any node. The frames after the loop let the scene change happen.
  for (int index : WelcomeStartScene::kDevelopGesture) title->recordGestureTap(index);
  frames(3);
  EXPECT_EQ(runningScreen(), "SettingSceneDevelop");
  EXPECT_EQ(director->getSceneCount(), 1u) << "the title screen is replaced";
}

TEST_F(SettingSceneDevelopTest, TheDevelopmentActionPushesThePage) {
  runScreen();
  AppController::onDevMenu();
  frames(3);
  EXPECT_EQ(runningScreen(), "SettingSceneDevelop");
  // Here the page lies over the screen that was running, so there are two scenes, where the title
  // screen's gesture leaves one.
  EXPECT_EQ(director->getSceneCount(), 2u);
}

TEST_F(SettingSceneDevelopTest, TheBoxFitsAResizedWindow) {
  SettingSceneDevelop* page = openDevelop();
  ASSERT_NE(page, nullptr);
  // The frame keeps the 600 by 360 it had when first opened, since a window of 1000 by 700 has
  // room for it.
  expectBoxFitsAfterResize(page->dialogBox, Size(1000, 700), Size(600, 360));
}

TEST_F(SettingSceneDevelopTest, Screenshots) {
  screenshotsInBothLanguages(
      "settings_develop",
      [this] { pushPageAlone<SettingSceneDevelop>(SettingSceneDevelop::createScene); },
      [](engine::LanguageType) {
        // Asks for the running page instead of keeping a pointer, because the page is opened anew
        // for each language.
        auto* page = dynamic_cast<SettingSceneDevelop*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(page, nullptr);
        expectRowsClear(page->dialogBox);
        engine::Node* scan = page->getApiBox()->getParent()->getChildByTag(SettingPageScene::kScanButtonTag);
        ASSERT_NE(scan, nullptr);
        // World boxes are compared because the button and the frame have different parents, so
        // their own coordinates do not match.
        EXPECT_LE(worldBox(scan).getMaxX(), worldBox(page->dialogBox->frameLayer).getMaxX());
      });
}

}  // namespace
}  // namespace settingstest
