// The time-over screen: its one box with the message, the picture and the
// Quit button; nothing else closes it; the box follows the window; a new day
// sends the application back to its first screen within one frame.
#include "settings/TimeOverScene.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "SettingsPageFixture.h"
#include "engine/2d/Sprite.h"
#include "online/PEUsageManager.h"
#include "support/DailyLimitFixtures.h"
#include "support/TestEnvironment.h"
#include "utils/PESpriteUtils.h"
#include "support/BuildPaths.h"

namespace settingstest {
namespace {

// The two finders tell the parts of the box by their traits and return null when a part is absent.
// They expect a screen that already has its box.
class TimeOverSceneTest : public SettingsPageTest {
 protected:
  // A student's day played past its limit, as when the screen comes.
  void SetUp() override {
    SettingsPageTest::SetUp();
    // A fatal failure in the base set-up does not stop this function by itself. The day then stays
    // null, which the reset in TearDown accepts.
    if (HasFatalFailure()) return;
    day = std::make_unique<halcytest::PlayedDay>(0, 60, 120);
  }
  void TearDown() override {
    // Left to the member's own destructor, the day would outlive the base fixture's clean-up, so
    // it is dropped first.
    day.reset();
    SettingsPageTest::TearDown();
  }
  TimeOverScene* openTimeOver() {
    return pushPage<TimeOverScene>([] { return TimeOverScene::createScene(TimeOverScene::kReasonLimitReached); });
  }
  static engine::Label* messageOf(TimeOverScene* screen) {
    for (engine::Node* child : screen->dialogBox->frameLayer->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child)) {
        // The line break is what tells the message from other labels directly in the frame layer;
        // a message on one line would not be found.
        if (label->getString().find('\n') != std::string::npos) return label;
      }
    }
    return nullptr;
  }
  static engine::Sprite* pictureOf(TimeOverScene* screen) {
    for (engine::Node* child : screen->dialogBox->frameLayer->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      // The bottom-centre anchor marks the picture, and sprites anchored elsewhere are passed
      // over.
      if (sprite != nullptr && sprite->getAnchorPoint() == Vec2(0.5f, 0)) return sprite;
    }
    return nullptr;
  }

  std::unique_ptr<halcytest::PlayedDay> day;
};

TEST_F(TimeOverSceneTest, OneBoxWithTheMessageThePictureAndTheQuitButton) {
  TimeOverScene* screen = openTimeOver();
  ASSERT_NE(screen, nullptr);
  PEDialogBox* box = screen->dialogBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->frameLayer->getContentSize(), Size(600, 400));
  EXPECT_EQ(box->titleLabel, nullptr);
  EXPECT_EQ(box->closeButton, nullptr);
  EXPECT_EQ(box->infoButton, nullptr);
  engine::Label* message = messageOf(screen);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString(), "That's all for today.\nQuit the app and go outside!");
  EXPECT_EQ(message->getColor(), engine::Color3B(30, 40, 34));
  EXPECT_EQ(message->getPosition(), Vec2(300, 360));
  engine::Sprite* picture = pictureOf(screen);
  ASSERT_NE(picture, nullptr);
  // With the anchor at the bottom centre, a y of 80 is the picture's lower edge, not its middle.
  EXPECT_EQ(picture->getPosition(), Vec2(300, 80));
  EXPECT_FLOAT_EQ(picture->getScale(), 0.5f) << "drawn at the design size of the 2x sheet";
  PEButton* quit = screen->getQuitButton();
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->getPosition(), Vec2(300, 40));
  // Nothing overlaps: the message above the picture, the picture above the button.
  EXPECT_GE(worldBox(message).getMinY(), worldBox(picture).getMaxY() - 1);
  // World y grows upward, so the upper part's lowest edge is held against the lower part's
  // highest. One point of overlap is allowed for rounding.
  EXPECT_GE(worldBox(picture).getMinY(), worldBox(quit).getMaxY() - 1);
  EXPECT_LE(worldBox(message).getMaxY(), worldBox(box->frameLayer).getMaxY());
}

TEST_F(TimeOverSceneTest, EscapeAndTapsOutsideTheBoxDoNothing) {
  TimeOverScene* screen = openTimeOver();
  ASSERT_NE(screen, nullptr);
  // Counted before any input, so a page pushed or popped shows even if the running screen has the
  // same name.
  const size_t scenes = director->getSceneCount();
  escape();
  frames(3);
  const engine::Rect box = worldBox(screen->dialogBox->frameLayer);
  for (const Vec2& outside : {Vec2(box.getMinX() - 40, box.getMidY()), Vec2(box.getMidX(), box.getMaxY() + 20),
                              Vec2(10, 10)}) {
    tapAt(outside);
  }
  // Inside the box but off the button.
  tapAt(Vec2(box.getMinX() + 30, box.getMaxY() - 30));
  frames(3);
  EXPECT_EQ(runningScreen(), "TimeOverScene");
  EXPECT_EQ(director->getSceneCount(), scenes);
  // The screen could keep running with its box taken away, which the two checks above would not
  // notice.
  EXPECT_EQ(screen->dialogBox->getParent(), screen->getRootLayer()) << "the box stays";
  EXPECT_EQ(quits, 0);
}

TEST_F(TimeOverSceneTest, QuitEndsTheApplication) {
  TimeOverScene* screen = openTimeOver();
  ASSERT_NE(screen, nullptr);
  tapNode(screen->getQuitButton());
  EXPECT_EQ(quits, 1);
}

// An installation whose sprite sheets lack the picture: every resource of the
// build linked in, the sheets' lists written again without its frame.
class TimeOverWithoutPictureTest : public TimeOverSceneTest {
 protected:
  // The first call builds the folder and later calls return the same path, so one installation
  // serves the whole test. Names are joined without a separator, so both the source and the
  // temporary path have to end in a slash.
  std::string resourcesFolder() const override {
    if (!folder_.empty()) return folder_;
    folder_ = halcytest::makeTemporaryFolder("resources");
    const std::string source = HALCY_BUILD_RESOURCES_DIR;
    for (const std::string& name : entriesOf(source)) {
      // The sheets' folder must not be linked: the lists written below would then go through the
      // link into the build's own resources.
      if (name != "spritesheet") ::symlink((source + name).c_str(), (folder_ + name).c_str());
    }
    platform::createDirectories(folder_ + "spritesheet");
    for (const std::string& name : entriesOf(source + "spritesheet/")) {
      const std::string from = source + "spritesheet/" + name;
      const std::string to = folder_ + "spritesheet/" + name;
      // The length check keeps the start of substr from wrapping below zero for short names. For
      // "ab.plist", 8 long, the last six characters start at 2 and match.
      if (name.size() > 6 && name.substr(name.size() - 6) == ".plist") {
        // A list becomes a real file with the frame cut out, or an equal copy if it never had the
        // frame; other files are only linked.
        std::ofstream(to) << std::regex_replace(readText(from), kPictureEntry, "");
      } else {
        ::symlink(from.c_str(), to.c_str());
      }
    }
    return folder_;
  }

 private:
  // Gives the plain names in whatever order the system lists them, and an empty list when the
  // folder cannot be opened.
  static std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    return names;
  }
  // The lazy match ends at the first closing dict, so only this frame goes; a greedy one would
  // swallow the frames up to the last. The class [\s\S] is used because a dot does not match line
  // ends.
  inline static const std::regex kPictureEntry{R"(<key>timeover\.png</key>\s*<dict>[\s\S]*?</dict>)"};
  mutable std::string folder_;
};

TEST_F(TimeOverWithoutPictureTest, TheMessageAndButtonShowAlone) {
  // Proves that the prepared folder is in use; with the picture still there, the rest would test
  // nothing.
  ASSERT_EQ(createSprite("timeover.png"), nullptr);
  TimeOverScene* screen = openTimeOver();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(pictureOf(screen), nullptr);
  EXPECT_NE(messageOf(screen), nullptr);
  ASSERT_NE(screen->getQuitButton(), nullptr);
  tapNode(screen->getQuitButton());
  EXPECT_EQ(quits, 1);
  screenshot("time_over_screen_without_picture");
}

TEST_F(TimeOverSceneTest, TheBoxFitsAResizedWindow) {
  TimeOverScene* screen = openTimeOver();
  ASSERT_NE(screen, nullptr);
  // Both sizes are applied to the same open screen, so the second resize starts from the layout
  // the first one left.
  for (const Size& window : {Size(1000, 700), Size(1280, 800)}) {
    SCOPED_TRACE(window.width);
    expectBoxFitsAfterResize(screen->dialogBox, window, Size(600, 400));
  }
}

TEST_F(TimeOverSceneTest, ANewDayRestartsAtTheFirstScreenWithinOneFrame) {
  // A screen lies under the pushed one, so a count of one after the restart shows that the whole
  // stack was dropped.
  runScreen();
  ASSERT_NE(openTimeOver(), nullptr);
  frames(30);
  EXPECT_EQ(runningScreen(), "TimeOverScene") << "the same day goes on";

  // This is 75600 seconds, or 21 hours, after the day's start: the date has to change the day, not
  // a full 24 hours gone by.
  const time_t nextMorning = day->begin() + 86400 - 3600 * 3;
  setMockTime(formatDateTime(nextMorning));
  frame();
  // The screen's frame has restarted the flow: the first screen is next.
  EXPECT_EQ(director->getSceneCount(), 1u);
  frame();
  EXPECT_EQ(runningScreen(), "WelcomeStartScene");
  PEUsageManager* ledger = day->ledger();
  EXPECT_EQ(ledger->getBeginAt(), nextMorning) << "the new day's period is open";
  // The old day is charged up to the moment of the change, so its use is the same 75600 seconds.
  EXPECT_EQ(ledger->loadTodaysUsedSeconds(day->begin()), nextMorning - day->begin()) << "the old day's is closed";
  ledger->loadTodaysUsedSeconds(nextMorning);
}

TEST_F(TimeOverSceneTest, Screenshots) {
  screenshotsInBothLanguages(
      "time_over_screen",
      [this] { pushPageAlone<TimeOverScene>([] { return TimeOverScene::createScene(1); }); },
      [](engine::LanguageType) {
        auto* screen = dynamic_cast<TimeOverScene*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(screen, nullptr);
        engine::Label* message = messageOf(screen);
        ASSERT_NE(message, nullptr);
        // Twenty points of the box's width stay free, 10 on each side of a centred message, which
        // a longer translation could use up.
        EXPECT_LE(worldBox(message).size.width, worldBox(screen->dialogBox->frameLayer).size.width - 20);
      });
}

}  // namespace
}  // namespace settingstest
