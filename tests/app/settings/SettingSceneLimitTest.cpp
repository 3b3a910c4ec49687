// The parental limits page: its rows by catalogue and server, the
// normalisations when the keyboard closes, what OK stores and where the page
// goes, scanned codes, the application id change against the API test server,
// and the rows a parental record from that server locks.
#include "settings/SettingSceneLimit.h"

#include "SettingsPageFixture.h"
#include "home/HomeScene.h"
#include "online/PEHttpClient.h"
#include "settings/SettingPageScene.h"
#include "settings/SettingScannedCodes.h"
#include "support/ApiTestServer.h"
#include "translation/Tr.h"
#include "ui/PEKeyboardButton.h"

namespace settingstest {
namespace {

// The helpers open the page in the two situations that decide where it goes when it is left.
// Pushed over another screen, it is popped and that screen shows again. Made the running scene
// with a next scene set, it goes on to that scene instead.
class SettingSceneLimitTest : public SettingsPageTest {
 protected:
  SettingSceneLimit* openLimits() { return pushPage<SettingSceneLimit>(SettingSceneLimit::createScene); }
  // The page alone over the first screen, as each screenshot shows it.
  SettingSceneLimit* openLimitsAlone() { return pushPageAlone<SettingSceneLimit>(SettingSceneLimit::createScene); }
  // The page made the running scene with a home menu to go on to.
  SettingSceneLimit* openLimitsBeforeHome() {
    runScreen();
    // createScene gives the engine scene, and fromScene finds the page inside it. The next scene
    // is set before the page starts to run, so it is in place before a test can tap anything.
    engine::Scene* made = SettingSceneLimit::createScene();
    auto* page = dynamic_cast<SettingSceneLimit*>(PEBaseScene::fromScene(made));
    if (page != nullptr) page->setNextScene(HomeScene::createScene());
    director->replaceScene(made);
    frames(3);
    return page;
  }
};

// The time limit row is there in any case. Sharing and the application id need a server, special
// content needs the collaboration list, and the level needs the user's own works. The box height
// follows the server alone: 400 with one, 340 without, whatever the number of rows.
TEST_F(SettingSceneLimitTest, RowsFollowTheCatalogueAndTheServer) {
  struct Case {
    const char* name;
    bool server;
    bool mine;
    bool collaboration;
    std::vector<std::string> labels;
    float boxHeight;
  };
  const Case cases[] = {
      {"every row", true, true, true,
       {"Time limit", "Allow sharing", "Allow special content", "Level", "App ID"}, 400},
      {"no special content", true, true, false, {"Time limit", "Allow sharing", "Level", "App ID"}, 400},
      {"no own works", true, false, true, {"Time limit", "Allow sharing", "Allow special content", "App ID"}, 400},
      {"no server", false, true, true, {"Time limit", "Allow special content", "Level"}, 340},
      {"no server, no lists asked about", false, false, false, {"Time limit"}, 340},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // The settings are started anew before the page opens, because the rows are chosen from the
    // installation and the catalogue when the page is built.
    halcytest::startSettingsWith(installation(each.server ? kServer : ""), catalogueWith(each.mine, each.collaboration));
    SettingSceneLimit* page = openLimits();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->dialogBox, nullptr);
    EXPECT_EQ(page->dialogBox->titleLabel->getString(), "Settings");
    EXPECT_EQ(page->dialogBox->frameLayer->getContentSize(), Size(600, each.boxHeight));
    EXPECT_NE(page->dialogBox->closeButton, nullptr);
    EXPECT_NE(page->dialogBox->infoButton, nullptr);
    EXPECT_EQ(labelTexts(page->dialogBox), each.labels);
    EXPECT_EQ(page->getSharingBox() != nullptr, each.server);
    EXPECT_EQ(page->getAppIdBox() != nullptr, each.server);
    EXPECT_EQ(page->getTieUpBox() != nullptr, each.collaboration);
    EXPECT_EQ(page->getLevelBox() != nullptr, each.mine);
    expectRowsClear(page->dialogBox);
    director->popScene();
    frames(2);
  }
}

TEST_F(SettingSceneLimitTest, RowsHangFromTheTopAndTheApplicationIdRowStandsApart) {
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  const std::vector<PEInputBox*> boxes = rowsOf<PEInputBox>(page->dialogBox);
  ASSERT_EQ(boxes.size(), 5u);
  // The first four centres are 60 apart, starting half a row below the top. The last one is 90
  // below its neighbour: -210 - 90 = -300. With half a row under it the rows take 300 + 30 = 330
  // points, the scroll height checked further down.
  const float centres[] = {-30, -90, -150, -210, -300};
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_FLOAT_EQ(boxes[i]->getPositionY(), centres[i]) << i;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes[i]->getContentSize(), Size(128, 50)) << i;
    EXPECT_FLOAT_EQ(boxes[i]->getBoundingBox().getMaxX(), 500) << i;
  }
  PEInputBox* appId = page->getAppIdBox();
  EXPECT_EQ(appId->getContentSize(), Size(320, 50));
  // 180 + 320 = 500, so the wider application id box ends at the same right edge as the four short
  // ones.
  EXPECT_FLOAT_EQ(appId->getBoundingBox().getMinX(), 180);
  EXPECT_EQ(appId->maxLength, 255);
  EXPECT_EQ(appId->getText(), user->getAppId());
  // The scan button stands beside the application id box.
  engine::Node* scan = appId->getParent()->getChildByTag(SettingPageScene::kScanButtonTag);
  ASSERT_NE(scan, nullptr);
  EXPECT_FLOAT_EQ(scan->getPositionX(), appId->getBoundingBox().getMaxX() + 10 + 25);
  EXPECT_FLOAT_EQ(scan->getPositionY(), -300);
  EXPECT_EQ(page->getBarcodeInputBox(), appId);
  // 330 points of rows in a shorter column: they scroll.
  PEScrollingLayer* column = columnOf(page->dialogBox);
  ASSERT_NE(column, nullptr);
  EXPECT_FLOAT_EQ(column->getScrollRect().size.height, 330);
  EXPECT_LT(column->getContentSize().height, 330);
  EXPECT_TRUE(column->verticalScrollEnabled);
  EXPECT_EQ(page->getTimeLimitBox()->keyboardKind, PEKeyboard::NUMBER);
  EXPECT_EQ(page->getTimeLimitBox()->maxLength, 3);
  EXPECT_EQ(page->getLevelBox()->keyboardKind, PEKeyboard::NUMBER);
  EXPECT_EQ(page->getLevelBox()->maxLength, 3);
}

// Without a server three rows are left, time limit, special content and level, and 3 x 60 gives
// the scroll height of 180.
TEST_F(SettingSceneLimitTest, WithoutAServerEveryRowShowsWithoutScrolling) {
  halcytest::startSettingsWith(installation(""), catalogueWith(true, true));
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  PEScrollingLayer* column = columnOf(page->dialogBox);
  ASSERT_NE(column, nullptr);
  EXPECT_FLOAT_EQ(column->getScrollRect().size.height, 180);
  // The boxes and the column have different parents, so their edges can be compared in world
  // coordinates but not in their own.
  const engine::Rect shown = worldBox(column);
  for (PEInputBox* box : rowsOf<PEInputBox>(page->dialogBox)) {
    EXPECT_GE(worldBox(box).getMinY(), shown.getMinY());
    EXPECT_LE(worldBox(box).getMaxY(), shown.getMaxY());
  }
}

// The values are set before the page opens, because the boxes take their texts from the user when
// the page is built. The flags, false for sharing and 1 for special content, show as "No" and
// "Yes".
TEST_F(SettingSceneLimitTest, TheStartingTextsAreTheUsersValues) {
  user->setTimeOverInMinutes("25");
  user->setAllowSharing(false);
  user->setAllowTieUp(1);
  user->setLessonNo(12);
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(boxTexts(page->dialogBox), (std::vector<std::string>{"25", "No", "Yes", "12", user->getAppId()}));
  for (PEInputBox* box : rowsOf<PEInputBox>(page->dialogBox)) EXPECT_TRUE(box->enabled);
}

// Both boxes read the typed text as a number. Below 1, or with no number in it, the time limit
// becomes "Unlimited" and the level becomes 1. Leading zeros go, so "007" gives 7. The correction
// comes when the keyboard closes, which is why the texts are typed and not just set.
TEST_F(SettingSceneLimitTest, ClosingTheKeyboardPutsTheNumbersRight) {
  struct Case {
    const char* typed;
    const char* timeLimit;
    const char* level;
  };
  const Case cases[] = {
      {"45", "45", "45"},   {"0", "Unlimited", "1"}, {"-5", "Unlimited", "1"}, {"abc", "Unlimited", "1"},
      {"", "Unlimited", "1"}, {"999", "999", "999"},   {"007", "7", "7"},
  };
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.typed);
    typeAndClose(page->getTimeLimitBox(), each.typed);
    EXPECT_EQ(page->getTimeLimitBox()->getText(), each.timeLimit);
    typeAndClose(page->getLevelBox(), each.typed);
    EXPECT_EQ(page->getLevelBox()->getText(), each.level);
  }
  // The box takes three characters, so 1000 can't be typed into it; the upper bound of 999 is
  // checked on the function itself. "12x" shows that the digits before the first other character
  // count.
  EXPECT_EQ(SettingSceneLimit::normalizedLevel("1000"), "999");
  EXPECT_EQ(SettingSceneLimit::normalizedLevel("12x"), "12");
  // Nothing is stored before OK.
  EXPECT_EQ(user->getTimeOverInSec(), 0);
  EXPECT_EQ(user->getLessonNo(), 1);
}

// A parent sets the daily limit as the page is used: a tap on the box, the
// digits on the on-screen keyboard, its OK key, the page's OK. The box shows
// its unit, and "Unlimited" makes way for the digits instead of taking them
// on its end.
TEST_F(SettingSceneLimitTest, AParentTypesMinutesStraightIntoTheTimeLimitBox) {
  struct Case {
    engine::LanguageType language;
    const char* unlimited;
    const char* unit;
  };
  for (const Case& each : {Case{engine::LanguageType::ENGLISH, "Unlimited", "(minutes)"},
                           Case{engine::LanguageType::JAPANESE, "むせいげん", "（ふん）"}}) {
    SCOPED_TRACE(each.unit);
    AppDelegate::getInstance()->setLanguage(each.language);
    // "0" stands for no limit and shows as the word. It has to be set in both rounds, because the
    // first one ends with 60 minutes stored.
    user->setTimeOverInMinutes("0");
    runScreen();
    SettingSceneLimit* page = openLimits();
    ASSERT_NE(page, nullptr);
    PEInputBox* box = page->getTimeLimitBox();
    ASSERT_EQ(box->getText(), tr("Unlimited"));
    EXPECT_EQ(tr("Unlimited"), each.unlimited);
    // The unit follows the row's label, before the box.
    auto* unit = dynamic_cast<engine::Label*>(box->getChildByName(SettingSceneLimit::kMinutesLabelName));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getString(), each.unit);
    EXPECT_TRUE(unit->isVisible());
    const std::vector<engine::Label*> labels = uitest::rowsOf<engine::Label>(page->dialogBox);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front()->getString(), tr("Time limit"));
    EXPECT_GT(worldBox(unit).getMinX(), worldBox(labels.front()).getMaxX());
    EXPECT_LT(worldBox(unit).getMaxX(), worldBox(box).getMinX());
    EXPECT_NEAR(worldBox(unit).getMidY(), worldBox(labels.front()).getMidY(), 2);
    screenshot(each.language == engine::LanguageType::JAPANESE ? "settings_limits_minutes_ja"
                                                                : "settings_limits_minutes");

    tapNode(box);
    frames(10);
    PEKeyboard* keyboard = PEKeyboard::getCurrent();
    ASSERT_NE(keyboard, nullptr);
    // Typing starts from nothing; the word stays in sight as the placeholder.
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_EQ(box->getPlaceholderLabel()->getString(), tr("Unlimited"));
    const size_t dialogsBefore = PEDialogBox::openDialogBoxes.size();
    // Looks for a key by kind and, if a text is given, by its text as well. An empty text takes
    // the first key of that kind, which is enough for the close key.
    const auto key = [keyboard](int kind, const std::string& text) -> PEKeyboardButton* {
      for (engine::Node* child : keyboard->getPanel()->getChildren()) {
        auto* button = dynamic_cast<PEKeyboardButton*>(child);
        if (button != nullptr && button->m_kind == kind && (text.empty() || button->m_text == text)) return button;
      }
      return nullptr;
    };
    for (const char* digit : {"6", "0"}) {
      PEKeyboardButton* pressed = key(PEKeyboardButton::CHARACTER, digit);
      ASSERT_NE(pressed, nullptr) << digit;
      // A key's position is a corner, so half its size is added to reach the middle. The sum is in
      // the panel's coordinates and is turned into world coordinates for the tap.
      tapAt(pressed->getParent()->convertToWorldSpace(pressed->getPosition() +
                                                        Vec2(pressed->m_size.width / 2, pressed->m_size.height / 2)));
    }
    EXPECT_EQ(box->getText(), "60");
    PEKeyboardButton* done = key(PEKeyboardButton::CLOSE, "");
    ASSERT_NE(done, nullptr);
    tapAt(done->getParent()->convertToWorldSpace(done->getPosition() +
                                                 Vec2(done->m_size.width / 2, done->m_size.height / 2)));
    frames(30);
    EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
    // No "Too long" on the way.
    EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), dialogsBefore);
    EXPECT_EQ(box->getText(), "60");
    tapNode(page->getOkButton());
    frames(3);
    EXPECT_EQ(user->getTimeOverInSec(), 3600);
    EXPECT_EQ(runningScreen(), "TestScreen");
  }
  // The keyboard opened and closed on "Unlimited" without a digit leaves it so.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  // The loop left 3600 seconds stored; without this the box would open with "60".
  user->setTimeOverInMinutes("0");
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  tapNode(page->getTimeLimitBox());
  frames(10);
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  PEKeyboard::dismissCurrent(0);
  frames(30);
  EXPECT_EQ(page->getTimeLimitBox()->getText(), "Unlimited");
}

TEST_F(SettingSceneLimitTest, OkStoresEveryRowAndPopsThePage) {
  struct Case {
    const char* name;
    const char* timeLimit;
    const char* sharing;
    const char* tieUp;
    const char* level;
    int seconds;
    bool sharingStored;
    bool tieUpStored;
    int levelStored;
  };
  // Minutes are stored as seconds: 45 x 60 = 2700. "Unlimited" is stored as 0. The texts are set
  // without the keyboard, so they are given in the form the correction would leave them in.
  const Case cases[] = {
      {"limits on", "45", "No", "No", "7", 2700, false, false, 7},
      {"no limit", "Unlimited", "Yes", "Yes", "999", 0, true, true, 999},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    runScreen();
    SettingSceneLimit* page = openLimits();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(director->getSceneCount(), 2u);
    page->getTimeLimitBox()->setText(each.timeLimit);
    page->getSharingBox()->setText(each.sharing);
    page->getTieUpBox()->setText(each.tieUp);
    page->getLevelBox()->setText(each.level);
    tapNode(page->getOkButton());
    EXPECT_EQ(user->getTimeOverInSec(), each.seconds);
    EXPECT_EQ(user->isAllowSharing(), each.sharingStored);
    EXPECT_EQ(user->isAllowTieUp(), each.tieUpStored);
    // Two stores are checked: the special content flag goes to the settings singleton and
    // my-settings.json, the level to the user's own settings file. Reading the files shows that OK
    // wrote them and didn't just change the values in memory.
    EXPECT_EQ(Settings::getInstance()->allowTieUp, each.tieUpStored ? 1 : 0);
    EXPECT_NE(readText(platform::getApplicationSupportPath("my-settings.json"))
                  .find(std::string("\"allowTieUp\":") + (each.tieUpStored ? "1" : "0")),
              std::string::npos);
    EXPECT_EQ(user->getLessonNo(), each.levelStored);
    EXPECT_NE(readText(user->getSettingsJsonPath()).find("\"lessonNo\":" + std::to_string(each.levelStored)),
              std::string::npos);
    frames(3);
    EXPECT_EQ(runningScreen(), "TestScreen") << "popped";
    EXPECT_EQ(director->getSceneCount(), 1u);
  }
}

TEST_F(SettingSceneLimitTest, OkCanBeTappedOnce) {
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  // OK takes the page off the scene stack, which could free it. The extra reference keeps it alive
  // for the check on its button and is given back at the end.
  page->retain();
  tapNode(page->getOkButton());
  EXPECT_FALSE(page->getOkButton()->isEnabled());
  page->release();
}

TEST_F(SettingSceneLimitTest, ClosingTheBoxDiscardsEveryEdit) {
  for (const char* way : {"close button", "Escape"}) {
    SCOPED_TRACE(way);
    runScreen();
    SettingSceneLimit* page = openLimits();
    ASSERT_NE(page, nullptr);
    // Taken before the edits, so the comparison at the end covers the whole file, including values
    // that have no check of their own.
    const std::string before = readText(user->getSettingsJsonPath());
    page->getTimeLimitBox()->setText("30");
    page->getSharingBox()->setText("No");
    page->getTieUpBox()->setText("No");
    page->getLevelBox()->setText("50");
    page->getAppIdBox()->setText("other.app");
    if (std::string(way) == "Escape") {
      escape();
    } else {
      tapNode(page->dialogBox->closeButton);
    }
    frames(3);
    EXPECT_EQ(runningScreen(), "TestScreen");
    EXPECT_EQ(user->getTimeOverInSec(), 0);
    EXPECT_TRUE(user->isAllowTieUp());
    EXPECT_EQ(user->getLessonNo(), 1);
    EXPECT_NE(user->getAppId(), "other.app");
    EXPECT_EQ(readText(user->getSettingsJsonPath()), before) << "nothing written";
  }
}

TEST_F(SettingSceneLimitTest, TappingAYesNoBoxOffersTheTwoWords) {
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  const std::string before = readText(user->getSettingsJsonPath());
  tapNode(page->getSharingBox());
  ASSERT_NE(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr) << "no keyboard for a choice";
  // Empties the list of sounds asked for so far, so a match below comes from the choice and not
  // from the tap that opened the box.
  PEAudio::takeRequests();
  ASSERT_TRUE(chooseRow("No"));
  EXPECT_EQ(page->getSharingBox()->getText(), "No");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  bool put = false;
  for (const auto& request : PEAudio::takeRequests()) put = put || request.path.find("se/put.m4a") != std::string::npos;
  EXPECT_TRUE(put);
  EXPECT_EQ(readText(user->getSettingsJsonPath()), before) << "nothing stored before OK";
}

// OK and the close button both go on to the next scene. One scene is left on the stack afterwards,
// so the page has been replaced and isn't waiting under the home menu.
TEST_F(SettingSceneLimitTest, ThePageWithAHomeMenuBehindGoesOnToIt) {
  for (const char* way : {"OK", "close"}) {
    SCOPED_TRACE(way);
    SettingSceneLimit* page = openLimitsBeforeHome();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getNextScene(), nullptr);
    tapNode(std::string(way) == "OK" ? page->getOkButton() : page->dialogBox->closeButton);
    EXPECT_EQ(settledScreen(), "HomeScene");
    EXPECT_EQ(director->getSceneCount(), 1u);
  }
}

TEST_F(SettingSceneLimitTest, ScannedCodesFillTheApplicationIdBox) {
  struct Case {
    const char* code;
    const char* filled;
  };
  const Case cases[] = {
      {"halcy:///space_app/space-42", "space-42"},
      {"halcy:///device_registration_code/ABCD-1234", "ABCD-1234"},
      {"halcy:///space_app/space-42/more", "space-42"},
      {"halcy:///space_app", "halcy:///space_app"},
      {"halcy:///other/space-42", "halcy:///other/space-42"},
      {"halcy://space_app/space-42", "halcy://space_app/space-42"},
      {"space-42", "space-42"},
      {"https://example.test/space_app/x", "https://example.test/space_app/x"},
  };
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.code);
    EXPECT_EQ(appIdOfScannedCode(each.code), each.filled);
    // Puts the page in the state the scan button leaves it in. onBarcode has to close this dialog
    // as well as fill the box, and it must do so for texts that hold no code address too.
    page->beginLoadingDialog("Launching Camera");
    page->onBarcode(each.code);
    EXPECT_EQ(page->getAppIdBox()->getText(), each.filled);
    EXPECT_EQ(page->loadingDialogBox, nullptr);
  }
  // A cancelled scan leaves the box as it was.
  page->onBarcode("");
  EXPECT_EQ(page->getAppIdBox()->getText(), "https://example.test/space_app/x");
}

TEST_F(SettingSceneLimitTest, TheScanButtonShowsTheLoadingDialogThenAsksTheScanner) {
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  engine::Node* scan = page->getAppIdBox()->getParent()->getChildByTag(SettingPageScene::kScanButtonTag);
  ASSERT_NE(scan, nullptr);
  const std::string before = page->getAppIdBox()->getText();
  // The last row is below the column's fold.
  columnOf(page->dialogBox)->scrollBy(Vec2(0, 200), 0);
  // One frame lets the scrolled column take its new place before the button's position is used for
  // the tap.
  frame();
  tapNode(scan);
  ASSERT_NE(page->loadingDialogBox, nullptr);
  EXPECT_NE(page->loadingDialogBox->messageLabel->getString().find("Launching Camera"), std::string::npos);
  // The test machine has no camera: the scanner answers with no code.
  frames(30);
  EXPECT_EQ(page->loadingDialogBox, nullptr);
  EXPECT_EQ(page->getAppIdBox()->getText(), before);
}

// Against the API test server: the application id change, and the record a
// parent set for this device.
class SettingSceneLimitOnlineTest : public SettingSceneLimitTest {
 protected:
  void SetUp() override {
    SettingSceneLimitTest::SetUp();
    if (HasFatalFailure()) return;
    // The installation names the test server, so the page has its sharing and application id rows.
    // The loopback API is set after the settings start, the order the restart in a later test
    // keeps too.
    halcytest::startSettingsWith(installation(server.baseUrl()), catalogueWith(true, true));
    halcytest::useLoopbackApi(server.baseUrl());
  }
  void TearDown() override {
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    SettingSceneLimitTest::TearDown();
  }
  size_t requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const halcytest::ApiRequest& request : server.journal()) count += request.path == path ? 1 : 0;
    return count;
  }
  // The result tells that an answer came, not that the sign-in worked; the callback ignores what
  // it is given. A test that needs the user signed in has to check that itself.
  bool signIn() {
    bool answered = false;
    user->signIn([&answered](bool, const std::string&, const std::string&) { answered = true; });
    return halcytest::framesUntilAnswered([this] { frame(); }, [&] { return answered; });
  }
  // The record the server signs for this device carries these values.
  void imposeOnServer(const picojson::object& values) {
    // The values go into the server's state and come back through the user's own fetch, so the
    // record takes the same way into the settings as a real one. The wait makes sure it is there
    // before a page is opened.
    server.changeState([values](halcytest::ApiState& state) { state.parentalValues = values; });
    bool answered = false;
    user->fetchParentalControl([&answered](bool, const std::string&) { answered = true; });
    ASSERT_TRUE(halcytest::framesUntilAnswered([this] { frame(); }, [&] { return answered; }));
  }

  halcytest::ApiTestServer server;
};

TEST_F(SettingSceneLimitOnlineTest, AChangedApplicationIdShowsLoadingUntilSignOutAndSignInHaveEnded) {
  ASSERT_TRUE(signIn());
  ASSERT_TRUE(user->isSignedIn());
  // The sign-in under the new id answers late.
  halcytest::ApiReply late = halcytest::ApiReply::json(R"({"id":"1"})");
  late.statusDelay = std::chrono::milliseconds(600);
  // The pattern also matches sign_out, so the first request is late as well. The delay of 600
  // milliseconds leaves time to see the loading dialog and the page still running.
  server.script("POST", "/api/v1/users/sign_*", late);
  // The sign-in above is in the journal too. Without this, journal[0] would be that request and
  // not the sign-out the change begins with.
  server.clearJournal();

  runScreen();
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  page->getAppIdBox()->setText("school.app");
  tapNode(page->getOkButton());
  ASSERT_NE(page->loadingDialogBox, nullptr);
  EXPECT_EQ(page->loadingDialogBox->messageLabel->getString().rfind("Loading", 0), 0u);
  EXPECT_EQ(runningScreen(), "SettingSceneLimit") << "the page waits for the account";
  // The new id holds at once, in the user and in the HTTP client, while the server's answers are
  // still to come.
  EXPECT_EQ(user->getAppId(), "school.app");
  EXPECT_EQ(PEHttpClient::getInstance()->getAppId(), "school.app");

  ASSERT_TRUE(halcytest::framesUntilAnswered([this] { frame(); },
                                             [this] { return runningScreen() == "TestScreen"; }));
  const std::vector<halcytest::ApiRequest> journal = server.journal();
  // The first request has to be the sign-out and the last a different sign_ request. Sign-in and
  // sign-up are both accepted there, since the account may be new under the changed id.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0].path, "/api/v1/users/sign_out");
  EXPECT_EQ(journal.back().path.rfind("/api/v1/users/sign_", 0), 0u);
  EXPECT_NE(journal.back().path, "/api/v1/users/sign_out");
}

TEST_F(SettingSceneLimitOnlineTest, EscapeWhileTheAccountChangesLeavesOnlyOnce) {
  ASSERT_TRUE(signIn());
  halcytest::ApiReply late = halcytest::ApiReply::json(R"({"id":"1"})");
  late.statusDelay = std::chrono::milliseconds(600);
  server.script("POST", "/api/v1/users/sign_*", late);
  runScreen();
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(director->getSceneCount(), 2u);
  page->getAppIdBox()->setText("school.app");
  // Ours, to see when the page lets go of itself.
  page->retain();
  tapNode(page->getOkButton());
  escape();
  frames(3);
  EXPECT_EQ(runningScreen(), "TestScreen");
  // The sign-in's late answer finds the page gone and pops nothing more.
  EXPECT_TRUE(halcytest::framesUntilAnswered([this] { frame(); }, [page] { return page->getReferenceCount() == 1; }));
  frames(5);
  EXPECT_EQ(runningScreen(), "TestScreen");
  // The stack held two scenes and Escape popped one. A second pop by the late answer would have
  // taken the first screen as well.
  EXPECT_EQ(director->getSceneCount(), 1u);
  page->release();
}

TEST_F(SettingSceneLimitTest, TheBoxFitsAResizedWindow) {
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  expectBoxFitsAfterResize(page->dialogBox, Size(1000, 700), Size(600, 400));
}

TEST_F(SettingSceneLimitOnlineTest, AnUnchangedOrEmptiedApplicationIdLeavesAtOnce) {
  const std::string defaultId = Settings::getInstance()->defaultAppId;
  ASSERT_EQ(user->getAppId(), defaultId);
  // The list copies both texts before the loop starts, so they stay the same whatever OK does to
  // the user's id. The empty text stands for the default id, which the user already has, so it
  // counts as no change either.
  for (const std::string& typed : {user->getAppId(), std::string()}) {
    SCOPED_TRACE(typed);
    runScreen();
    SettingSceneLimit* page = openLimits();
    ASSERT_NE(page, nullptr);
    server.clearJournal();
    page->getAppIdBox()->setText(typed);
    tapNode(page->getOkButton());
    EXPECT_EQ(runningScreen(), "TestScreen");
    EXPECT_EQ(requestsTo("/api/v1/users/sign_out") + requestsTo("/api/v1/users/sign_in") +
                  requestsTo("/api/v1/users/sign_up"),
              0u);
    EXPECT_EQ(user->getAppId(), defaultId);
  }
}

TEST_F(SettingSceneLimitOnlineTest, RowsTheServerImposesAreDimmedKeepItsValuesAndOpenAgainAfterARestart) {
  // The user's own level differs from the imposed 5, so finding 5 in the file after OK shows that
  // the shown value was copied over it.
  user->setLessonNo(3);
  imposeOnServer({{"time_over_in_sec", picojson::value("1800")},
                  {"allow_sharing", picojson::value("0")},
                  {"allow_tie_up", picojson::value("1")},
                  {"level", picojson::value("5")},
                  {"app_id", picojson::value("imposed.app")}});
  ASSERT_TRUE(Settings::getInstance()->parentalControl.isSet);

  runScreen();
  SettingSceneLimit* page = openLimits();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(boxTexts(page->dialogBox), (std::vector<std::string>{"30", "No", "Yes", "5", "imposed.app"}));
  for (PEInputBox* box : rowsOf<PEInputBox>(page->dialogBox)) {
    EXPECT_FALSE(box->enabled);
    EXPECT_EQ(box->getTextLabel()->getOpacity(), SettingSceneLimit::kLockedOpacity);
  }
  EXPECT_EQ(page->getAppIdBox()->getParent()->getChildByTag(SettingPageScene::kScanButtonTag), nullptr);
  // Taps on the locked rows open nothing.
  tapNode(page->getTimeLimitBox());
  tapNode(page->getSharingBox());
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);

  // OK copies the shown values into the user's own settings; the imposed id
  // is the effective one, so nothing is signed out.
  server.clearJournal();
  // The id box shows imposed.app, which is already the id in force, so OK finds no change there
  // and leaves at once. The time limit is stored as 30 x 60 = 1800 seconds.
  tapNode(page->getOkButton());
  EXPECT_EQ(runningScreen(), "TestScreen");
  EXPECT_EQ(requestsTo("/api/v1/users/sign_out"), 0u);
  const std::string own = readText(user->getSettingsJsonPath());
  EXPECT_NE(own.find("\"timeOverInSec\":1800"), std::string::npos) << own;
  EXPECT_NE(own.find("\"lessonNo\":5"), std::string::npos) << own;

  // A new start has no record: every row is open again.
  server.changeState([](halcytest::ApiState& state) { state.parentalValues.clear(); });
  // The server's record is emptied before the restart, so it can't lock the rows again. The 30
  // minutes checked at the end come from what OK stored, not from the record.
  halcytest::restartSettings();
  halcytest::useLoopbackApi(server.baseUrl());
  EXPECT_FALSE(Settings::getInstance()->parentalControl.isSet);
  page = openLimits();
  ASSERT_NE(page, nullptr);
  for (PEInputBox* box : rowsOf<PEInputBox>(page->dialogBox)) {
    EXPECT_TRUE(box->enabled);
    EXPECT_EQ(box->getTextLabel()->getOpacity(), 255);
  }
  EXPECT_NE(page->getAppIdBox()->getParent()->getChildByTag(SettingPageScene::kScanButtonTag), nullptr);
  EXPECT_EQ(boxTexts(page->dialogBox)[0], "30") << "the user's own limit now";
}

TEST_F(SettingSceneLimitOnlineTest, ScreenshotsOfBothBoxHeights) {
  imposeOnServer({{"time_over_in_sec", picojson::value("1800")}, {"level", picojson::value("5")}});
  screenshotsInBothLanguages(
      "settings_limits_locked",
      [this] { openLimitsAlone(); },
      [](engine::LanguageType) {
        // The callback isn't given the page, so it takes it from the running scene.
        auto* page = dynamic_cast<SettingSceneLimit*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(page, nullptr);
        // The record names the time limit and the level alone. Rows are locked one by one, so
        // sharing stays open beside them.
        EXPECT_FALSE(page->getTimeLimitBox()->enabled);
        EXPECT_TRUE(page->getSharingBox()->enabled);
        EXPECT_FALSE(page->getLevelBox()->enabled);
        expectRowsClear(page->dialogBox);
      });
  // Scrolled to the application id row and its scan button.
  screenshotsInBothLanguages(
      "settings_limits_app_id",
      [this] {
        if (SettingSceneLimit* page = openLimitsAlone()) columnOf(page->dialogBox)->scrollBy(Vec2(0, 200), 0);
      },
      [](engine::LanguageType) {
        auto* page = dynamic_cast<SettingSceneLimit*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(page, nullptr);
        engine::Node* scan = page->getAppIdBox()->getParent()->getChildByTag(SettingPageScene::kScanButtonTag);
        ASSERT_NE(scan, nullptr);
        EXPECT_LE(worldBox(scan).getMaxX(), worldBox(page->dialogBox->frameLayer).getMaxX());
        // The column cuts off what lies outside it; the box's lower edge has to be inside, or the
        // scroll wasn't far enough for the picture.
        EXPECT_GE(worldBox(page->getAppIdBox()).getMinY(), worldBox(columnOf(page->dialogBox)).getMinY());
      });
  // The record is cleared before the settings start without a server, so the last pictures show
  // open rows. With no server the box is 340 high and its rows fit without scrolling.
  Settings::getInstance()->setParentalControl({});
  halcytest::startSettingsWith(installation(""), catalogueWith(true, true));
  screenshotsInBothLanguages(
      "settings_limits_offline",
      [this] { openLimitsAlone(); },
      [](engine::LanguageType) {
        auto* page = dynamic_cast<SettingSceneLimit*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->dialogBox->frameLayer->getContentSize().height, 340);
        expectRowsClear(page->dialogBox);
      });
}

}  // namespace
}  // namespace settingstest
