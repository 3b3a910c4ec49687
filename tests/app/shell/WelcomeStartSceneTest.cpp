// The title screen: its layout, where a tap leads, the mascots' balloons, the
// hidden gesture on the mock clock, Escape and an early opened URL.
#include "WelcomeFixture.h"
#include "shell/WelcomeStartScene.h"
#include "ui/PEButton.h"

namespace welcometest {
namespace {

// A title screen that records what its hidden gesture opens.
class RecordingTitle : public WelcomeStartScene {
 public:
  // Both overrides only count, so the gesture opens nothing and the title screen keeps running for
  // the checks that follow.
  void showTuningMenu() override { ++tuningMenus; }
  void openDevelopSettings() override { ++developPages; }
  int tuningMenus = 0;
  int developPages = 0;
};

class WelcomeStartSceneTest : public WelcomeTest {
 protected:
  WelcomeStartScene* runTitle() { return runAs<WelcomeStartScene>(WelcomeStartScene::createScene()); }
  RecordingTitle* runRecordingTitle() {
    return runAs<RecordingTitle>(WelcomeScene::createSceneOf(new RecordingTitle()));
  }
  // Mascots carry consecutive tags from kMascotTag on, so the index is the place in the row from
  // the left, starting at 0.
  static PEButton* mascot(WelcomeStartScene* screen, int index) {
    return dynamic_cast<PEButton*>(
        screen->getContentLayer()->getChildByTag(WelcomeStartScene::kMascotTag + index));
  }
  // Looks at direct children only, by the name "speech", so a balloon must hang on the mascot
  // itself to be counted.
  static int balloons(engine::Node* node) {
    int count = 0;
    for (engine::Node* child : node->getChildren()) count += child->getName() == "speech" ? 1 : 0;
    return count;
  }
};

TEST_F(WelcomeStartSceneTest, LogoStartLineAndSevenMascotsInARow) {
  WelcomeStartScene* screen = runTitle();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isReady());
  engine::Layer* content = screen->getContentLayer();
  // Without this flag the loop would pass silently when no child carries the text.
  bool startLine = false;
  for (engine::Node* child : content->getChildren()) {
    if (textOf(child) == "Touch the screen to start!") {
      startLine = true;
      // The middle of the 800 by 431 content layer: 431 / 2 = 215.5.
      EXPECT_EQ(child->getPosition(), Vec2(400, 215.5f));
    }
  }
  EXPECT_TRUE(startLine);
  for (int i = 0; i < WelcomeStartScene::kMascotCount; ++i) {
    SCOPED_TRACE(i);
    PEButton* button = mascot(screen, i);
    ASSERT_NE(button, nullptr);
    // Index 0 stands at x = 100 and index 6 at 700, which leaves 100 free on both sides of the 800
    // wide layer.
    EXPECT_EQ(button->getPosition(), Vec2(100.0f * (i + 1), 80));
    EXPECT_TRUE(button->consumesTouch);
    ASSERT_NE(button->getNode()->getChildByName(WelcomeStartScene::kMascotColours[i]), nullptr);
    EXPECT_NE(WelcomeStartScene::mascotLine(i), "");
  }
  EXPECT_NE(screen->getLanguageButton(), nullptr);
  EXPECT_NE(screen->getVersionLabel(), nullptr);
}

TEST_F(WelcomeStartSceneTest, TuningButtonOnlyOnceAScaleFactorIsStored) {
  // A factor of 0 counts as not stored. The last case stores 1.0, so the button depends on a value
  // being there and not on its differing from the normal size.
  const struct {
    const char* key;
    float value;
    bool shown;
  } cases[] = {{nullptr, 0, false}, {"fontScaleFactor", 1.5f, true}, {"resourceScaleFactor", 1.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key != nullptr ? c.key : "none");
    // Both factors are cleared in each round, because a value stored by the round before would
    // show the button by itself.
    platform::DefaultsStore::standard().set("fontScaleFactor", 0.0f);
    platform::DefaultsStore::standard().set("resourceScaleFactor", 0.0f);
    if (c.key != nullptr) platform::DefaultsStore::standard().set(c.key, c.value);
    WelcomeStartScene* screen = runTitle();
    EXPECT_EQ(screen->getTuningButton() != nullptr, c.shown);
  }
}

TEST_F(WelcomeStartSceneTest, ATapElsewhereFadesToTheNicknameScreenOrThePlayerList) {
  // The case without a user has to come first, since the user made for the second one stays.
  const struct {
    bool user;
    const char* next;
  } cases[] = {{false, "WelcomeNewPlayerScene"}, {true, "WelcomeExistingPlayerScene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    if (c.user) makeUser("kai");
    runTitle();
    tap(Vec2(400, 300), 1);
    // A second tap during the fade does not leave again.
    tap(Vec2(400, 300), 2);
    EXPECT_EQ(settledScreen(), c.next);
  }
}

TEST_F(WelcomeStartSceneTest, MascotAndStandardButtonTapsStayOnTheScreen) {
  WelcomeStartScene* screen = runTitle();
  tapOn(mascot(screen, 2), 1);
  tapOn(screen->getLanguageButton(), 2);
  EXPECT_EQ(settledScreen(), "WelcomeStartScene");
  // Compares the object itself, so a fresh title screen in place of the old one would fail
  // although its name is the same.
  EXPECT_EQ(PEBaseScene::getRunningBaseScene(), screen);
}

TEST_F(WelcomeStartSceneTest, ATappedMascotSpeaksInFrontOfTheOthersAndANewLineReplacesItsBalloon) {
  WelcomeStartScene* screen = runTitle();
  PEButton* orange = mascot(screen, 2);
  PEButton* blue = mascot(screen, 5);
  tapOn(orange, 1);
  EXPECT_EQ(balloons(orange), 1);
  // The order follows the number of mascot taps so far: orange gets 1, blue 2, then orange again
  // 3, which brings it back in front of blue.
  EXPECT_EQ(orange->getLocalZOrder(), 1);
  tapOn(blue, 2);
  EXPECT_EQ(blue->getLocalZOrder(), 2);
  EXPECT_GT(blue->getLocalZOrder(), orange->getLocalZOrder());
  tapOn(orange, 3);
  EXPECT_EQ(balloons(orange), 1) << "one balloon per mascot";
  EXPECT_EQ(orange->getLocalZOrder(), 3);
  // Balloons fade and go by themselves.
  frames(6 * 60);
  EXPECT_EQ(balloons(orange), 0);
}

TEST_F(WelcomeStartSceneTest, HiddenGestureOnTheMockClock) {
  const auto& tuning = WelcomeStartScene::kTuningGesture;
  const auto& develop = WelcomeStartScene::kDevelopGesture;
  std::vector<int> wrong(tuning.begin(), tuning.end());
  // Only the eighth tap is wrong, moved to the next mascot, and the remainder wraps 6 round to 0.
  // The first seven still match, so the order has to be checked to its end.
  wrong[7] = (wrong[7] + 1) % WelcomeStartScene::kMascotCount;
  const struct {
    const char* name;
    std::vector<int> taps;
    // The clock for the last tap; all others at 10:00:00.
    const char* lastAt;
    int tuningMenus;
    int developPages;
    // Taps the screen still holds after the last one. Four seconds after the others it joins them
    // and makes 8; after five seconds the old seven are dropped and the late tap stands alone as
    // 1.
    size_t recorded;
  } cases[] = {
      {"tuning", {tuning.begin(), tuning.end()}, "20261217-100004", 1, 0, 8},
      {"develop", {develop.begin(), develop.end()}, "20261217-100004", 0, 1, 8},
      {"tuning too late", {tuning.begin(), tuning.end()}, "20261217-100005", 0, 0, 1},
      {"wrong order", wrong, "20261217-100004", 0, 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, so no counts or recorded taps carry over.
    RecordingTitle* screen = runRecordingTitle();
    for (size_t i = 0; i < c.taps.size(); ++i) {
      // The clock is set before each tap, and only the last tap gets the later time; with eight
      // taps that is i = 7.
      setMockTime(i + 1 == c.taps.size() ? c.lastAt : "20261217-100000");
      tapOn(mascot(screen, c.taps[i]), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(screen->tuningMenus, c.tuningMenus);
    EXPECT_EQ(screen->developPages, c.developPages);
    EXPECT_EQ(screen->getGestureTaps().size(), c.recorded);
    if (std::string(c.name) == "wrong order") {
      // A ninth tap inside the window of a wrong order is not recorded.
      tapOn(mascot(screen, tuning[0]), 20);
      EXPECT_EQ(screen->getGestureTaps().size(), 8u);
      EXPECT_EQ(screen->tuningMenus, 0);
    }
    EXPECT_EQ(runningScreen(), "WelcomeStartScene") << "mascot taps never leave";
  }
}

TEST_F(WelcomeStartSceneTest, ReleasingEscapeQuitsAndPressingAloneDoesNothing) {
  runTitle();
  pressOnly(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
  frame();
  // Still 0 after the press alone, so the 1 below belongs to the release.
  EXPECT_EQ(quits, 0);
  escape();
  frame();
  EXPECT_EQ(quits, 1);
}

TEST_F(WelcomeStartSceneTest, AnEarlyUrlMakesTheGreenMascotSpeak) {
  WelcomeStartScene* screen = runTitle();
  // Called directly, with no address involved; the green mascot is the one at index 3.
  screen->onOpenUrl();
  EXPECT_EQ(balloons(mascot(screen, 3)), 1);
  // The other six must stay silent, so the line is not spoken by the whole row.
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(balloons(mascot(screen, i)), 0) << i;
}

}  // namespace
}  // namespace welcometest
