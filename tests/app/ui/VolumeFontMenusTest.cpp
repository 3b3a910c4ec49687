// The base scene's volume and font forms in the 1280 × 800 window: sliders
// that change nothing before OK, the font list built in steps behind the
// loading dialog from injected font names, and the usage records.
#include <cstdio>
#include <filesystem>

#include "SettingsMenusFixture.h"
#include "projects/PEKpiManager.h"
#include "sound/PEAudio.h"
#include "sound/PEBgmManager.h"
#include "support/FailingFolder.h"
#include "support/SettingsFixtures.h"
#include "ui/PELabel.h"
#include "ui/PESeekBar.h"

namespace uitest {
namespace {

using Key = engine::EventKeyboard::KeyCode;

class VolumeFontMenusTest : public SettingsMenusTest {
 protected:
  // The kinds of usage records the current user's queue holds, oldest first.
  static std::vector<std::pair<std::string, std::string>> usageRecords() {
    std::vector<picojson::value> entries;
    AppDelegate::getInstance()->getKpiManager()->peekLog(entries, 100);
    std::vector<std::pair<std::string, std::string>> records;
    for (const picojson::value& entry : entries) {
      records.emplace_back(entry.get("action").to_str(), entry.get("font").to_str());
    }
    return records;
  }
  // Seventy font names; the second is a family fontconfig knows.
  static std::vector<std::string> seventyNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i) {
      char name[32];
      std::snprintf(name, sizeof(name), "Injected-Font-%02d", i);
      names.emplace_back(name);
    }
    names[1] = "DejaVuSans-Bold";
    return names;
  }
  // Steps frames until the font rows' count changes; the counts seen.
  std::vector<size_t> stepFontList() {
    std::vector<size_t> counts = {Settings::getInstance()->fontItems.size()};
    for (int i = 0; i < 40 && PESelectBox::getCurrent() == nullptr; ++i) {
      frame();
      const size_t now = Settings::getInstance()->fontItems.size();
      if (now != counts.back()) counts.push_back(now);
    }
    return counts;
  }
};

TEST_F(VolumeFontMenusTest, SlidersChangeNothingUntilOkWhichSetsThePlayingMusicAtOnce) {
  Settings::getInstance()->setVolumes(0.5f, 0.25f);
  PEBgmManager* music = AppDelegate::getInstance()->getBgmManager();
  ASSERT_NE(music, nullptr);
  music->play(engine::FileUtils::getInstance()->fullPathForFilename("se/put.m4a"), true, 0);
  MenuScreen* screen = runMenuScreen();
  screen->showVolumeMenu();
  frames(2);
  PEDialogBox* form = latestBox();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel->getString(), "Volume");
  EXPECT_EQ(form->infoButton, nullptr);
  EXPECT_EQ(labelTexts(form), (std::vector<std::string>{"BGM", "Effect"}));
  const std::vector<PESeekBar*> sliders = rowsOf<PESeekBar>(form);
  ASSERT_EQ(sliders.size(), 2u);
  EXPECT_FLOAT_EQ(sliders[0]->getValue(), 0.5f);
  EXPECT_FLOAT_EQ(sliders[1]->getValue(), 0.25f);
  screenshot("settings-menu-volume");

  // Drag the music knob past the bar's right end.
  const Vec2 knob =
      sliders[0]->getKnob()->getParent()->convertToWorldSpace(sliders[0]->getKnob()->getPosition());
  began(toWindow(knob), 80);
  for (int i = 1; i <= 10; ++i) {
    moved(toWindow(knob + Vec2(25.0f * i, 0)), 80);
    step();
  }
  ended(toWindow(knob + Vec2(250, 0)), 80);
  frames(2);
  EXPECT_FLOAT_EQ(sliders[0]->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(Settings::getInstance()->volumeBGM, 0.5f);  // dragging alone changes nothing
  const int channel = music->getChannelId(music->getCurrentChannel());
  EXPECT_FLOAT_EQ(PEAudio::getMusicVolume(channel), 0.5f);
  screenshot("settings-menu-volume-dragged");

  touchNode(okButtonOf(form));
  frames(2);
  EXPECT_FLOAT_EQ(PEAudio::getMusicVolume(channel), 1.0f);
  EXPECT_EQ(MenuScreen::reloads, 1);
  Settings* again = halcytest::restartSettings();
  EXPECT_FLOAT_EQ(again->volumeBGM, 1.0f);
  EXPECT_FLOAT_EQ(again->volumeSE, 0.25f);
  music->play("", false, 0);
}

TEST_F(VolumeFontMenusTest, ClosingTheVolumeFormKeepsBothVolumes) {
  Settings::getInstance()->setVolumes(0.5f, 0.25f);
  MenuScreen* screen = runMenuScreen();
  screen->showVolumeMenu();
  frames(2);
  PEDialogBox* form = latestBox();
  ASSERT_NE(form, nullptr);
  rowsOf<PESeekBar>(form)[1]->setValue(0.75f);
  touchNode(form->closeButton);
  frames(30);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  EXPECT_EQ(MenuScreen::reloads, 0);
  EXPECT_FLOAT_EQ(halcytest::restartSettings()->volumeSE, 0.25f);
}

TEST_F(VolumeFontMenusTest, TheFontListIsBuiltInStepsOnceAndAFamilyIsChosen) {
  PEBaseScene::fontFamiliesSource = [] { return seventyNames(); };
  MenuScreen* screen = runMenuScreen();
  screen->showFontMenu();
  frames(2);
  PEDialogBox* form = latestBox();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->titleLabel->getString(), "Font");
  const std::vector<PEInputBox*> values = rowsOf<PEInputBox>(form);
  ASSERT_EQ(values.size(), 1u);
  PEInputBox* value = values[0];
  EXPECT_EQ(value->getText(), "App Default Font");
  EXPECT_EQ(value->maxLength, 255);
  EXPECT_FLOAT_EQ(value->getPositionX(), 160.0f);  // aligned by its left edge
  screenshot("settings-menu-font");

  touchNode(value);
  EXPECT_NE(screen->loadingDialogBox, nullptr);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);  // the touch opens the list, never the keyboard
  frame();
  screenshot("settings-menu-font-loading");
  // Thirty rows a step, then the entry row, then the list.
  EXPECT_EQ(stepFontList(), (std::vector<size_t>{1, 31, 61, 71, 72}));
  ASSERT_NE(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  const std::vector<PESelectBoxItem*> rows = listRows();
  ASSERT_EQ(rows.size(), 72u);
  EXPECT_EQ(rows.front()->getValue(), "");
  EXPECT_EQ(rows.front()->getText(), "App Default Font");
  EXPECT_EQ(rows[2]->getValue(), "DejaVuSans-Bold");
  EXPECT_EQ(rows.back()->getValue(), "@enterItemId");
  EXPECT_EQ(rows.back()->getText(), "Enter Font Name");
  EXPECT_FALSE(PELabel::isSystemFont(rows.front()->getLabel()));
  EXPECT_TRUE(PELabel::isSystemFont(rows[2]->getLabel()));
  EXPECT_FALSE(PELabel::isSystemFont(rows.back()->getLabel()));
  frames(2);
  screenshot("settings-menu-font-list");

  ASSERT_TRUE(chooseRow("DejaVuSans-Bold"));
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(value->getText(), "DejaVuSans-Bold");
  EXPECT_TRUE(PELabel::isSystemFont(value->getTextLabel()));
  for (engine::Node* row : Settings::getInstance()->fontItems) EXPECT_EQ(row->getParent(), nullptr);
  frames(2);
  screenshot("settings-menu-font-chosen");
  touchNode(okButtonOf(form));
  frames(2);
  EXPECT_EQ(MenuScreen::reloads, 1);
  EXPECT_EQ(Settings::getInstance()->fontName, "DejaVuSans-Bold");
  EXPECT_EQ(usageRecords(), (std::vector<std::pair<std::string, std::string>>{
                                {"edit_font", ""}, {"set_font", "DejaVuSans-Bold"}}));

  // The next opening in the run shows the same rows at the first step.
  MenuScreen* rebuilt = running();
  ASSERT_NE(rebuilt, nullptr);
  rebuilt->showFontMenu();
  frames(2);
  PEInputBox* again = rowsOf<PEInputBox>(latestBox())[0];
  EXPECT_EQ(again->getText(), "DejaVuSans-Bold");
  touchNode(again);
  EXPECT_EQ(stepFontList(), (std::vector<size_t>{72}));
  EXPECT_EQ(listRows().size(), 72u);
  ASSERT_TRUE(chooseRow(""));
  EXPECT_EQ(again->getText(), "App Default Font");
  EXPECT_FALSE(PELabel::isSystemFont(again->getTextLabel()));
  touchNode(okButtonOf(latestBox()));
  frames(2);
  const auto records = usageRecords();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(), (std::pair<std::string, std::string>{"set_font", ""}));
  // Read back from "my-settings.json" as a new start would.
  EXPECT_EQ(halcytest::restartSettings()->fontName, "");
}

TEST_F(VolumeFontMenusTest, EnterFontNameOpensTheKeyboardAndOkStoresTheTypedName) {
  PEBaseScene::fontFamiliesSource = [] { return std::vector<std::string>{}; };
  MenuScreen* screen = runMenuScreen();
  screen->showFontMenu();
  frames(2);
  PEDialogBox* form = latestBox();
  PEInputBox* value = rowsOf<PEInputBox>(form)[0];
  touchNode(value);
  // No installed font: the default row and the entry row.
  EXPECT_EQ(stepFontList(), (std::vector<size_t>{1, 2}));
  ASSERT_TRUE(chooseRow("@enterItemId"));
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(PEKeyboard::getCurrent()->getDelegate(), value);
  EXPECT_EQ(value->getText(), "App Default Font");  // left as it was until typed over
  for (int i = 0; i < 16; ++i) press(Key::KEY_BACKSPACE);
  frames(8);
  typeOnKeys("mono");
  PEKeyboard::dismissCurrent(0);
  frames(2);
  EXPECT_EQ(value->getText(), "mono");
  screenshot("settings-menu-font-typed");
  touchNode(okButtonOf(form));
  frames(2);
  EXPECT_EQ(halcytest::restartSettings()->fontName, "mono");
}

TEST_F(VolumeFontMenusTest, AFontThatCannotBeKeptIsToldBeforeTheScreenChangesToIt) {
  using halcytest::FailingFolder;
  PEBaseScene::fontFamiliesSource = [] { return std::vector<std::string>{"DejaVuSans-Bold"}; };
  const std::string dataFolder =
      std::filesystem::path(platform::getApplicationSupportPath("my-settings.json")).parent_path().string();
  for (const FailingFolder::Way& c : FailingFolder::kWays) {
    SCOPED_TRACE(c.reason);
    MenuScreen::reloads = 0;
    MenuScreen* screen = runMenuScreen();
    screen->showFontMenu();
    frames(2);
    PEDialogBox* form = latestBox();
    ASSERT_NE(form, nullptr);
    touchNode(rowsOf<PEInputBox>(form)[0]);
    stepFontList();
    ASSERT_TRUE(chooseRow("DejaVuSans-Bold"));
    {
      FailingFolder failing(dataFolder, c.kind, 0);
      if (!failing.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
      touchNode(okButtonOf(form));
      frames(2);
      // The font holds for this run; the screen says that the next start
      // will not have it before it changes to it.
      EXPECT_EQ(Settings::getInstance()->fontName, "DejaVuSans-Bold");
      EXPECT_EQ(MenuScreen::reloads, 0) << "the screen changed before the failure was told";
      ASSERT_NE(screen->errorDialogBox, nullptr);
      ASSERT_NE(screen->errorDialogBox->messageLabel, nullptr);
      EXPECT_EQ(screen->errorDialogBox->messageLabel->getString(), std::string("Could not save: ") + c.reason);
      screenshot("settings-menu-font-not-kept");
      touchNode(okButtonOf(screen->errorDialogBox));
      frames(2);
      EXPECT_EQ(MenuScreen::reloads, 1);
    }
    EXPECT_EQ(halcytest::restartSettings()->fontName, "") << "the settings file changed";
  }
}

TEST_F(VolumeFontMenusTest, AListWhoseLoadingDialogWasEndedIsNotShownAndGoesOnAtTheNextOpening) {
  PEBaseScene::fontFamiliesSource = [] { return seventyNames(); };
  MenuScreen* screen = runMenuScreen();
  screen->showFontMenu();
  frames(2);
  PEInputBox* value = rowsOf<PEInputBox>(latestBox())[0];
  touchNode(value);
  frames(4);
  EXPECT_EQ(Settings::getInstance()->fontItems.size(), 31u);
  screen->endLoadingDialog();
  frames(20);
  EXPECT_EQ(Settings::getInstance()->fontItems.size(), 31u);
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  touchNode(value);
  EXPECT_EQ(stepFontList(), (std::vector<size_t>{31, 61, 71, 72}));
  EXPECT_EQ(listRows().size(), 72u);
}

}  // namespace
}  // namespace uitest
