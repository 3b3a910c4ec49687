// The base scene's language pop-up and its network and tuning forms, opened
// by their buttons in the 1280 × 800 window, and the delegate's choices kept
// in the defaults file.
#include <filesystem>

#include "SettingsMenusFixture.h"
#include "engine/2d/SpriteFrameCache.h"
#include "support/FailingFolder.h"
#include "support/SettingsFixtures.h"
#include "translation/Tr.h"
#include "ui/PESettingsForm.h"

namespace uitest {
namespace {

using Key = engine::EventKeyboard::KeyCode;

TEST_F(SettingsMenusTest, TheDelegateStoresTheLanguageOnlyWhenItChanges) {
  AppDelegate* app = AppDelegate::getInstance();
  EXPECT_EQ(storedText("lang"), "<none>");
  app->setLanguage(engine::LanguageType::ENGLISH);  // the current one: nothing is written
  EXPECT_EQ(storedText("lang"), "<none>");
  app->setLanguage(engine::LanguageType::JAPANESE);
  EXPECT_EQ(app->getCurrentLanguage(), engine::LanguageType::JAPANESE);
  EXPECT_EQ(storedText("lang"), "9");
  app->setLanguage(engine::LanguageType::ENGLISH);
  EXPECT_EQ(storedText("lang"), "0");
}

// `tr` returns its key when no catalogue has a translation, so "Yes" coming back unchanged shows
// that the Japanese one was removed.
TEST_F(SettingsMenusTest, JapaneseLoadsTheBundleCatalogueAndOtherLanguagesDropIt) {
  AppDelegate* app = AppDelegate::getInstance();
  app->setLanguage(engine::LanguageType::JAPANESE);  // the shipped catalogue
  EXPECT_EQ(tr("Yes"), "はい");
  app->setLanguage(engine::LanguageType::ENGLISH);
  EXPECT_EQ(tr("Yes"), "Yes");
  app->setLanguage(engine::LanguageType::JAPANESE);
  EXPECT_EQ(tr("Yes"), "はい");
  // French follows Japanese directly, so the catalogue must be dropped by any change away from
  // Japanese, not just by the return to English.
  app->setLanguage(engine::LanguageType::FRENCH);
  EXPECT_EQ(tr("Yes"), "Yes");
}

TEST_F(SettingsMenusTest, ACatalogueEarlierOnTheSearchPathIsTheOneRead) {
  // The overlay folder comes first on the search path set in SetUp. The file has to exist before
  // `setLanguage`, because that call reads the catalogue.
  writeOverlay("lang/ja.mo", catalogue({{"Yes", "ええ"}}));
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  EXPECT_EQ(tr("Yes"), "ええ");
  EXPECT_EQ(tr("No"), "No");  // only that catalogue: the shipped one is not merged in
}

TEST_F(SettingsMenusTest, ScaleChoicesAreStoredAndTurnedIntoTheFactorsInUse) {
  AppDelegate* app = AppDelegate::getInstance();
  // The 1280 × 800 frame enlarges the design area 1.6 times: 2× images.
  EXPECT_FLOAT_EQ(AppDelegate::getAutoFontScaleFactor(), 1.6f);
  EXPECT_FLOAT_EQ(AppDelegate::getAutoResourceScaleFactor(), 2.0f);
  EXPECT_FLOAT_EQ(AppDelegate::getResourceScaleFactorSetting(), 0.0f);
  struct Case {
    float setting, resource, font;
  };
  // The resource factor in use is 1 or 2: 1.5 goes down to 1 and 3 down to 2. The font factor
  // keeps 1.5 and 3 but is never below 1, so 0.5 becomes 1. A setting of 0 selects the automatic
  // pair, 2 and 1.6.
  const Case cases[] = {{1, 1, 1}, {1.5f, 1, 1.5f}, {2, 2, 2}, {3, 2, 3}, {0.5f, 1, 1}, {0, 2, 1.6f}};
  for (const Case& c : cases) {
    app->setResourceScaleFactor(c.setting);
    app->setFontScaleFactor(c.setting);
    EXPECT_FLOAT_EQ(app->getResourceScaleFactor(), c.resource) << c.setting;
    EXPECT_FLOAT_EQ(app->getFontScaleFactor(), c.font) << c.setting;
    // The file and the setting getters hold the choice as it was made, not the factor derived from
    // it; 0.5 is stored as 0.5 though 1 is in use.
    EXPECT_FLOAT_EQ(storedFloat("resourceScaleFactor"), c.setting);
    EXPECT_FLOAT_EQ(storedFloat("fontScaleFactor"), c.setting);
    EXPECT_FLOAT_EQ(AppDelegate::getResourceScaleFactorSetting(), c.setting);
    EXPECT_FLOAT_EQ(AppDelegate::getFontScaleFactorSetting(), c.setting);
  }
  // The last case leaves the shared delegate at 1.6. The fixture's own TearDown resets the
  // resource factor, so the font factor is put back here.
  app->setCurrentFontScaleFactor(1.0f);
}

TEST_F(SettingsMenusTest, AutomaticFontFactorFollowsTheLimitingAxisAndTheDisplayDensity) {
  struct Case {
    Size frame;
    int retina;
    float expected;
  };
  // The smaller axis ratio is multiplied by the density, and only then raised to at least 1. For
  // 900 × 500 the ratios are 1.125 and 1.16, giving 1.125. For 400 × 300 at density 2 the result
  // is 0.5 × 2 = 1; raising 0.5 to 1 before multiplying would give 2. A height of 0 also ends at
  // 1.
  const Case cases[] = {
      {{800, 431}, 1, 1.0f},  {{1600, 862}, 1, 2.0f},  {{1280, 800}, 1, 1.6f},
      {{1720, 431}, 1, 1.0f}, {{900, 500}, 1, 1.125f}, {{400, 300}, 1, 1.0f},
      {{400, 300}, 2, 1.0f},  {{800, 431}, 2, 2.0f},   {{960, 0}, 1, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(AppDelegate::autoFontScaleFactorFor(c.frame, c.retina), c.expected)
        << c.frame.width << " x " << c.frame.height << " @" << c.retina;
  }
}

TEST_F(SettingsMenusTest, LanguageEntriesNeedALabelAndACode) {
  struct Case {
    const char* json;
    std::vector<std::pair<std::string, int>> expected;
  };
  // An entry counts when it is an array with a plain label and a plain code; further elements are
  // ignored. A code given as text is converted, so "9" gives 9 and "abc" gives 0. Entries that are
  // too short, aren't arrays or hold nested values are dropped without losing their neighbours,
  // while a wrong root, cut text or empty text yields an empty list.
  const Case cases[] = {
      {R"([["English",0],["日本語",9]])", {{"English", 0}, {"日本語", 9}}},
      {R"([["English",0,"extra",1]])", {{"English", 0}}},
      {R"([["Solo"],[],"text",5,{"a":1}])", {}},
      {R"([["Code as text","9"],["Not a number","abc"]])", {{"Code as text", 9}, {"Not a number", 0}}},
      {R"([[["nested"],1],["x",{"o":1}],["kept",2]])", {{"kept", 2}}},
      {R"({"English":0})", {}},
      {"[[\"cut\",", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> got;
    // The language code travels as the menu item's tag, which is how the pop-up tests find an
    // entry.
    for (const DialogMenuItem& item : PEBaseScene::readLanguageItems(c.json)) {
      got.emplace_back(item.label, item.tag);
      EXPECT_EQ(item.color, engine::Color3B(30, 40, 34));
    }
    EXPECT_EQ(got, c.expected) << c.json;
  }
}

TEST_F(SettingsMenusTest, TheLanguageButtonOpensTheListAndAChoiceStoresItAndRebuildsTheScreen) {
  // The list mixes usable and unusable entries. "Solo" has no code and is dropped, while "abc"
  // reads as 0 and so shares its tag with English.
  writeOverlay("text/languages.json",
               R"([["English",0,"ignored"],["Solo"],["日本語",9],["Bad code","abc"]])");
  MenuScreen* screen = runMenuScreen();
  touchNode(screen->getLanguageButton());
  frames(2);
  PEDialogBox* popup = latestBox();
  ASSERT_NE(popup, nullptr);
  // The pop-up is a child of the screen, so replacing the screen removes it without a separate
  // close.
  EXPECT_EQ(popup->getParent(), screen);
  EXPECT_FALSE(popup->modal);
  // The search asks for a type as well as a tag, since a node of another type could carry the same
  // number.
  engine::MenuItem* japanese = findTagged<engine::MenuItem>(popup, 9);
  ASSERT_NE(japanese, nullptr);
  EXPECT_NE(findTagged<engine::MenuItem>(popup, 0), nullptr);
  screenshot("settings-menu-language");

  touch(japanese->convertToWorldSpace(
      Vec2(japanese->getContentSize().width / 2, japanese->getContentSize().height / 2)));
  frames(2);
  EXPECT_EQ(MenuScreen::reloads, 1);
  EXPECT_EQ(storedText("lang"), "9");
  EXPECT_EQ(AppDelegate::getInstance()->getCurrentLanguage(), engine::LanguageType::JAPANESE);
  ASSERT_NE(running(), nullptr);
  // Only the address of `screen` is compared. After the replacement it must not be dereferenced,
  // and the new screen is reached through `running()`.
  EXPECT_NE(running(), screen);  // the rebuilt screen took the pop-up away with the old one
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  // The rebuilt screen found its sheet again after every frame was dropped.
  EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ic_language_white_36dp.png"),
            nullptr);
}

TEST_F(SettingsMenusTest, OverAScreenThatKeepsItselfThePopUpStaysOpen) {
  // The flag is static and is read when `reload` runs; SetUp sets it to true again for the next
  // test.
  MenuScreen::replaceOnReload = false;
  MenuScreen* screen = runMenuScreen();
  screen->showLanguageMenu();
  frames(2);
  PEDialogBox* popup = latestBox();
  ASSERT_NE(popup, nullptr);
  engine::MenuItem* english = findTagged<engine::MenuItem>(popup, 0);
  ASSERT_NE(english, nullptr);
  touch(english->convertToWorldSpace(
      Vec2(english->getContentSize().width / 2, english->getContentSize().height / 2)));
  frames(2);
  // Choosing the language already in use still reloads the screen once, although nothing is
  // written to the file.
  EXPECT_EQ(MenuScreen::reloads, 1);
  EXPECT_EQ(latestBox(), popup);
  EXPECT_EQ(storedText("lang"), "<none>");  // English already: nothing to store
  // The frames dropped with the old language are there again for the screen that stayed.
  EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ic_language_white_36dp.png"),
            nullptr);
  frames(2);
  screenshot("settings-menu-language-kept");
}

TEST_F(SettingsMenusTest, AMissingOrMalformedLanguageListShowsNothing) {
  MenuScreen* screen = runMenuScreen();
  // The texts are JSON cut short, a root that isn't an array, and an array whose one entry lacks a
  // code. The file is overwritten in each round and the menu shown again on the same screen, so
  // the list has to be read at each opening.
  for (const char* text : {"[[\"English\",0", "{}", "[[\"Solo\"]]"}) {
    writeOverlay("text/languages.json", text);
    screen->showLanguageMenu();
    frame();
    EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty()) << text;
  }
  // Only the empty overlay is searched: no list at all.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string root = files->getResourceRootPath();
  // Both the resource root and the search paths are moved, so that the bundle's own list can't be
  // found through either of them.
  files->setResourceRootPath(overlay + "lang/");
  files->setSearchPaths({overlay + "lang/"});
  ASSERT_FALSE(files->isFileExist("text/languages.json"));
  screen->showLanguageMenu();
  // The folders go back before the next frame, so anything loaded while drawing is looked up in
  // the usual places.
  files->setResourceRootPath(root);
  files->setSearchPaths({overlay, resourcesFolder()});
  frame();
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
}

TEST_F(SettingsMenusTest, NumberBoxesClampOrFallBack) {
  struct Case {
    const char* text;
    int maximum, fallback;
    const char* expected;
  };
  // Numbers are limited to 0 up to the maximum: "1234" becomes 999, and "-5" becomes 0, not the
  // fallback. Empty text counts as 0. Text with other characters, even after leading digits as in
  // "12a", takes the fallback. Leading zeros vanish, so "007" reads "7".
  const Case cases[] = {
      {"45", 999, 30, "45"},  {"1234", 999, 30, "999"},
      {"", 999, 30, "0"},     {"-5", 999, 14, "0"},
      {"12a", 999, 14, "14"}, {"abc", 999999, 1024, "1024"},
      {"007", 999, 30, "7"},  {"999999", 999999, 1024, "999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PESettingsForm::correctedNumber(c.text, c.maximum, c.fallback), c.expected) << c.text;
  }
}

// The form takes its texts from the settings when it opens, so they are given known values before
// the button is touched. `values` keeps the boxes in row order: 0 server, 1 timeout, 2 cache days,
// 3 cache size, 4 load balancing.
class NetworkFormTest : public SettingsMenusTest {
 protected:
  void SetUp() override {
    SettingsMenusTest::SetUp();
    if (HasFatalFailure()) return;
    Settings* settings = Settings::getInstance();
    settings->setConnectTimeout(45);
    settings->setCacheDays(7);
    settings->setCacheMbytes(2048);
    settings->setPresignedPost(true);
    screen = runMenuScreen();
    touchNode(screen->getCloudOnButton());
    frames(2);
    form = latestBox();
    ASSERT_NE(form, nullptr);
    values = rowsOf<PEInputBox>(form);
    ASSERT_EQ(values.size(), 5u);
  }
  // Opens the keyboard on the row's box by a touch and types the keys.
  void typeInto(PEInputBox* value, int erase, const std::vector<Key>& keys) {
    touchNode(value);
    frames(3);
    ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
    // Key events go to the open keyboard, not to a box, so this makes sure that the keyboard
    // writes to the intended one.
    ASSERT_EQ(PEKeyboard::getCurrent()->getDelegate(), value);
    for (int i = 0; i < erase; ++i) press(Key::KEY_BACKSPACE);
    for (Key key : keys) press(key);
    frame();
  }

  MenuScreen* screen = nullptr;
  PEDialogBox* form = nullptr;
  std::vector<PEInputBox*> values;
};

TEST_F(NetworkFormTest, RowsAreFilledFromTheSettings) {
  EXPECT_EQ(form->titleLabel->getString(), "Network Settings");
  EXPECT_TRUE(form->modal);
  EXPECT_TRUE(form->swallowTouches);
  EXPECT_NE(form->closeButton, nullptr);
  EXPECT_NE(form->infoButton, nullptr);
  EXPECT_EQ(labelTexts(form), (std::vector<std::string>{"Use server", "Connection Timeout", "Cache Days",
                                                        "Cache Size(MB)", "Load Balancing Upload"}));
  EXPECT_EQ(boxTexts(form), (std::vector<std::string>{"Yes", "45", "7", "2048", "Yes"}));
  EXPECT_EQ(values[1]->keyboardKind, PEKeyboard::NUMBER);
  // Six characters are enough for 999999; the timeout box is limited to three.
  EXPECT_EQ(values[3]->maxLength, 6);
  // Five rows are taller than the column: it scrolls.
  PEScrollingLayer* column = formColumn(form);
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->verticalScrollEnabled);
  EXPECT_LT(column->getContentSize().height, 300.0f);
  frames(2);
  screenshot("settings-menu-network");
  // No value box reaches over its label, and each row stays inside the form.
  const std::vector<engine::Label*> labels = rowsOf<engine::Label>(form);
  for (size_t i = 0; i < values.size(); ++i) {
    // The labels and boxes are paired by index, which relies on both lists coming back in row
    // order.
    EXPECT_LT(labels[i]->getBoundingBox().getMaxX(), values[i]->getBoundingBox().getMinX()) << i;
    EXPECT_LE(values[i]->getBoundingBox().getMaxX(), form->contentLayer->getContentSize().width) << i;
  }
}

TEST_F(NetworkFormTest, ChoiceBoxesTakeTheChosenValue) {
  touchNode(values[0]);
  frames(2);
  ASSERT_NE(PESelectBox::getCurrent(), nullptr);
  ASSERT_EQ(listRows().size(), 2u);
  screenshot("settings-menu-network-choice");
  // Taking the requests empties the queue, so sounds from opening the list aren't mistaken for the
  // one the choice makes.
  PEAudio::takeRequests();
  ASSERT_TRUE(chooseRow("No"));
  EXPECT_EQ(values[0]->getText(), "No");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  bool put = false;
  // The choice may request more than one sound, so the whole queue is searched, and only for the
  // end part of the path.
  for (const auto& request : PEAudio::takeRequests())
    put = put || request.path.find("se/put.m4a") != std::string::npos;
  EXPECT_TRUE(put);
  EXPECT_EQ(Settings::getInstance()->useCloud, 1);  // nothing is stored before OK
}

TEST_F(NetworkFormTest, NumberBoxesPutTheirTextRightWhenTheKeyboardCloses) {
  // Two backspaces empty the "45". The box is corrected when the keyboard closes, which is why the
  // dismissal comes before the check.
  typeInto(values[1], 2, {});
  PEKeyboard::dismissCurrent(0);
  frame();
  EXPECT_EQ(values[1]->getText(), "0");  // emptied: 0

  // One backspace removes the "0" left by the correction above. "1234" is four characters long,
  // one over the limit, and above 999.
  typeInto(values[1], 1, {Key::KEY_1, Key::KEY_2, Key::KEY_3, Key::KEY_4});
  PEKeyboard::dismissCurrent(0);
  frames(2);
  // The too-long message stands over a box that already reads the clamped value.
  EXPECT_EQ(values[1]->getText(), "999");
  PEDialogBox* message = latestBox();
  ASSERT_NE(message, form);
  EXPECT_EQ(message->messageLabel->getString(), "Too long (maximum is 3 characters)");
  screenshot("settings-menu-network-too-long");
  touchNode(okButtonOf(message));
  frames(2);
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);  // closing the message reopens the keyboard on the box
  EXPECT_EQ(PEKeyboard::getCurrent()->getDelegate(), values[1]);
  // The box now holds the valid "999", so this second dismissal brings no new message and the form
  // is on top again.
  PEKeyboard::dismissCurrent(0);
  frame();
  EXPECT_EQ(latestBox(), form);
}

TEST_F(NetworkFormTest, OkWritesEveryRowAndRefreshesTheCloudIcons) {
  touchNode(values[0]);
  frames(2);
  ASSERT_TRUE(chooseRow("No"));
  typeInto(values[1], 2, {Key::KEY_9, Key::KEY_0});
  PEKeyboard::dismissCurrent(0);
  frame();
  // The last rows lie below the column's edge: scroll them into view first.
  PEScrollingLayer* column = formColumn(form);
  // One touch, number 90, is dragged up by ten moves of 12 points, 120 in all. Without it a tap at
  // the centre of the last row's box would land outside the visible column.
  const Vec2 start = column->convertToWorldSpace(Vec2(300, 40));
  began(toWindow(start), 90);
  for (int i = 1; i <= 10; ++i) {
    moved(toWindow(start + Vec2(0, 12.0f * i)), 90);
    step();
  }
  ended(toWindow(start + Vec2(0, 120)), 90);
  frames(40);
  // The position is read after 40 frames, so the column has to stay scrolled by more than 20
  // points once the finger is up.
  EXPECT_GT(column->innerNode->getPositionY(), column->getContentSize().height + 20);
  screenshot("settings-menu-network-scrolled");
  touchNode(values[4]);
  frames(2);
  ASSERT_TRUE(chooseRow("No"));
  typeInto(values[2], 1, {Key::KEY_3});
  PEKeyboard::dismissCurrent(0);
  frame();

  touchNode(okButtonOf(form));
  frames(2);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  // The icon for the current state stands 60 points from the right edge and 24 up, while the other
  // one waits at `kParkedY`. After "No" the two have changed places.
  const Vec2 slot(screen->getRootLayer()->getContentSize().width - 60, 24);
  EXPECT_TRUE(screen->getCloudOffButton()->getPosition().equals(slot));
  EXPECT_FLOAT_EQ(screen->getCloudOnButton()->getPositionY(), PEBaseScene::kParkedY);
  // Read back from "my-settings.json" as a new start would.
  Settings* again = halcytest::restartSettings();
  EXPECT_EQ(again->useCloud, 0);
  EXPECT_EQ(again->connectTimeout, 90);
  EXPECT_EQ(again->cacheDays, 3);
  // This row wasn't touched, so OK must write back the value it was filled with.
  EXPECT_EQ(again->cacheMbytes, 2048);
  EXPECT_FALSE(again->presignedPost);
}

TEST_F(NetworkFormTest, TheCloseButtonStoresNothing) {
  touchNode(values[0]);
  frames(2);
  ASSERT_TRUE(chooseRow("No"));
  // The edits are finished and the keyboard closed before the form is, so the unchanged values
  // below show that corrected boxes don't reach the settings without OK.
  typeInto(values[1], 2, {Key::KEY_5});
  PEKeyboard::dismissCurrent(0);
  frame();
  touchNode(form->closeButton);
  frames(30);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  Settings* again = halcytest::restartSettings();
  EXPECT_EQ(again->useCloud, 1);
  EXPECT_EQ(again->connectTimeout, 45);
  const Vec2 slot(screen->getRootLayer()->getContentSize().width - 60, 24);
  EXPECT_TRUE(screen->getCloudOnButton()->getPosition().equals(slot));
}

TEST_F(SettingsMenusTest, NetworkSettingsThatCannotBeKeptAreToldWhenTheFormCloses) {
  using halcytest::FailingFolder;
  const std::string dataFolder =
      std::filesystem::path(platform::getApplicationSupportPath("my-settings.json")).parent_path().string();
  // Each round needs the cloud setting at 1, since it opens the form by the "on" button. The
  // restart at the end of the round restores that from the unchanged file.
  for (const FailingFolder::Way& c : FailingFolder::kWays) {
    SCOPED_TRACE(c.reason);
    MenuScreen* screen = runMenuScreen();
    touchNode(screen->getCloudOnButton());
    frames(2);
    PEDialogBox* form = latestBox();
    ASSERT_NE(form, nullptr);
    const std::vector<PEInputBox*> values = rowsOf<PEInputBox>(form);
    ASSERT_EQ(values.size(), 5u);
    touchNode(values[0]);
    frames(2);
    ASSERT_TRUE(chooseRow("No"));
    {
      // The folder refuses writes only within this block, so the form opens normally and the
      // restart after it reads the file under ordinary conditions.
      FailingFolder failing(dataFolder, c.kind, 0);
      // The skip ends the whole test, so the remaining ways aren't tried either.
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      touchNode(okButtonOf(form));
      frames(2);
      // The choice holds for this run, and the form's closing says that the
      // next start will not have it.
      EXPECT_EQ(Settings::getInstance()->useCloud, 0);
      ASSERT_NE(screen->errorDialogBox, nullptr);
      // The form has to be gone by the time the message is up, or the OK tap below could leave it
      // behind.
      EXPECT_EQ(latestBox(), screen->errorDialogBox) << "the form is still open over the message";
      ASSERT_NE(screen->errorDialogBox->messageLabel, nullptr);
      EXPECT_EQ(screen->errorDialogBox->messageLabel->getString(), std::string("Could not save: ") + c.reason);
      screenshot("settings-menu-network-not-kept");
      touchNode(okButtonOf(screen->errorDialogBox));
      frames(30);
      EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
    }
    // The running settings already say 0, so only a restart shows that the file still holds the
    // old 1.
    EXPECT_EQ(halcytest::restartSettings()->useCloud, 1) << "the settings file changed";
  }
}

TEST_F(NetworkFormTest, TheInfoButtonShowsTheNetworkDocument) {
  engine::Scene* before = director->getRunningScene();
  touchNode(form->infoButton);
  frames(3);
  engine::Scene* about = director->getRunningScene();
  // Both pointers come from the director, so a difference means that the document opened as a
  // scene of its own, not as a box over the form.
  ASSERT_NE(about, before);
  ASSERT_NE(PEBaseScene::fromScene(about), nullptr);
  EXPECT_EQ(PEBaseScene::fromScene(about)->getClassName(), "SettingSceneAbout");
  frames(2);
  screenshot("settings-menu-network-about");
}

TEST_F(SettingsMenusTest, TheNetworkFormInJapanese) {
  // The order counts: the catalogue is written, then loaded by `setLanguage`, and only then is the
  // screen built with translated texts.
  writeOverlay("lang/ja.mo", catalogue({{"Network Settings", "ネットワーク設定"},
                                        {"Use server", "サーバーを使う"},
                                        {"Connection Timeout", "接続タイムアウト(秒)"},
                                        {"Cache Days", "キャッシュ日数"},
                                        {"Cache Size(MB)", "キャッシュ容量(MB)"},
                                        {"Load Balancing Upload", "分散アップロード"},
                                        {"Yes", "はい"},
                                        {"No", "いいえ"}}));
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  MenuScreen* screen = runMenuScreen();
  touchNode(screen->getCloudOnButton());
  frames(3);
  PEDialogBox* form = latestBox();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel->getString(), "ネットワーク設定");
  EXPECT_EQ(boxTexts(form)[0], "はい");
  screenshot("settings-menu-network-ja");
  const std::vector<engine::Label*> labels = rowsOf<engine::Label>(form);
  const std::vector<PEInputBox*> values = rowsOf<PEInputBox>(form);
  ASSERT_EQ(labels.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_LT(labels[i]->getBoundingBox().getMaxX(), values[i]->getBoundingBox().getMinX()) << i;
  }
  touchNode(values[0]);
  frames(2);
  // The rows carry the translated word as their value, so the box holds "いいえ" and OK has to
  // recognise it as "No" to store 0.
  ASSERT_TRUE(chooseRow("いいえ"));
  touchNode(okButtonOf(form));
  frames(2);
  EXPECT_EQ(halcytest::restartSettings()->useCloud, 0);
}

TEST_F(SettingsMenusTest, TuningShowsTheAutomaticFactorsAndOkStoresTheChoiceOnce) {
  MenuScreen* screen = runMenuScreen();
  touchNode(screen->getTuningButton());
  frames(2);
  PEDialogBox* form = latestBox();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel->getString(), "Tuning");
  EXPECT_NE(form->infoButton, nullptr);
  EXPECT_EQ(labelTexts(form), (std::vector<std::string>{"Resource Scale", "Font Scale"}));
  // The numbers in brackets are the automatic factors for the 1280 × 800 window, shown with two
  // decimals.
  EXPECT_EQ(boxTexts(form), (std::vector<std::string>{"Auto (2.00)", "Auto (1.60)"}));
  EXPECT_FALSE(formColumn(form)->verticalScrollEnabled);
  screenshot("settings-menu-tuning");

  touchNode(rowsOf<PEInputBox>(form)[0]);
  frames(2);
  EXPECT_EQ(listRows().size(), 3u);
  ASSERT_TRUE(chooseRow("1"));
  touchNode(okButtonOf(form));
  frames(3);
  // OK stores two factors but rebuilds the screen only once.
  EXPECT_EQ(MenuScreen::reloads, 1);
  EXPECT_FLOAT_EQ(storedFloat("resourceScaleFactor"), 1.0f);
  EXPECT_FLOAT_EQ(storedFloat("fontScaleFactor"), 0.0f);  // the automatic text reads as 0
  EXPECT_FLOAT_EQ(AppDelegate::getInstance()->getResourceScaleFactor(), 1.0f);
  // The rebuilt screen is drawn from the 1× sheet.
  ASSERT_NE(running(), screen);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  // The sheets are shared by all screens, so the 2× one must be unloaded as well as the 1× one
  // loaded; otherwise frames of the same name could come from either.
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("spritesheet/spritesheet-tolva-1x.plist"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("spritesheet/spritesheet-tolva.plist"));
  frames(2);
  screenshot("settings-menu-tuning-1x");

  // A stored factor shows as itself, not as the automatic text.
  running()->showTuningMenu();
  frames(2);
  EXPECT_EQ(boxTexts(latestBox()), (std::vector<std::string>{"1", "Auto (1.60)"}));
}

TEST_F(SettingsMenusTest, ASecondOkTapInTheTuningFormDoesNothing) {
  // The screen must keep itself here. If it were replaced, the form would go with it and there
  // would be no button left for a second tap.
  MenuScreen::replaceOnReload = false;
  AppDelegate::getInstance()->setFontScaleFactor(2);
  MenuScreen* screen = runMenuScreen();
  screen->showTuningMenu();
  frames(2);
  PEDialogBox* form = latestBox();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(boxTexts(form)[1], "2");
  PEButton* ok = okButtonOf(form);
  touchNode(ok);
  frames(2);
  // The first tap disables the button, and that is what stops the second: the reload count stays
  // at 1 although the form is still open.
  EXPECT_FALSE(ok->isEnabled());
  touchNode(ok);
  frames(2);
  EXPECT_EQ(MenuScreen::reloads, 1);
  EXPECT_EQ(latestBox(), form);  // the form stays over a screen that keeps itself
  EXPECT_FLOAT_EQ(storedFloat("fontScaleFactor"), 2.0f);
  // OK applied the factor 2 to the shared delegate, so it is set back to 1 for the tests that
  // follow.
  AppDelegate::getInstance()->setCurrentFontScaleFactor(1.0f);
}

}  // namespace
}  // namespace uitest
