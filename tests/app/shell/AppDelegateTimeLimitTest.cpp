// The daily play-time limit on the mock clock: who is stopped and how often
// the time-over screen comes, and the restart when the day changes, also when
// a mock time of another date is set.
#include <string>

#include "TabStandIn.h"
#include "WelcomeFixture.h"
#include "engine/base/Director.h"
#include "online/PEUsageManager.h"
#include "settings/TimeOverScene.h"
#include "support/DailyLimitFixtures.h"

namespace welcometest {
namespace {

using halcytest::PlayedDay;
using shelltest::TabStandIn;

// Runs each test with the agreement flag set and puts its earlier value back afterwards, since
// AppDelegate is one shared instance and a change would reach the tests that follow.
class AppDelegateTimeLimitTest : public WelcomeTest {
 protected:
  void SetUp() override {
    WelcomeTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // asked for here before app() is used.
    if (HasFatalFailure()) return;
    wasAgreed = app()->isAgreed();
    app()->setAgreed(true);
  }
  void TearDown() override {
    app()->setAgreed(wasAgreed);
    WelcomeTest::TearDown();
  }
  AppDelegate* app() { return AppDelegate::getInstance(); }
  // Pops to the root scene first, so that each case of a loop starts without the scenes the last
  // one left on top. The pointer filled by createScene goes to the caller for reading the update
  // count.
  TabStandIn* runStandIn() {
    director->popToRootScene();
    TabStandIn* made = nullptr;
    run(TabStandIn::createScene(&made));
    return made;
  }
  bool wasAgreed = false;
};

TEST_F(AppDelegateTimeLimitTest, OnlyAStudentWithALimitIsStoppedAndOnlyOnce) {
  struct Case {
    const char* name;
    int role;
    int limit;
    int played;
    bool stopped;
  };
  // The limit itself is still allowed: with a limit of 60, 62 seconds played stop the student and
  // 60 do not. A limit of 0 means none, so even 86000 seconds pass.
  const Case cases[] = {
      {"student past the limit", 0, 60, 61 + 1, true},
      {"student far past the limit", 0, 600, 3600, true},
      {"student exactly at the limit", 0, 60, 60, false},
      {"student within the limit", 0, 60, 30, false},
      {"teacher past the limit", 1, 60, 3600, false},
      {"developer past the limit", 2, 60, 3600, false},
      {"student without a limit", 0, 0, 86000, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    PlayedDay day(each.role, each.limit, each.played);
    TabStandIn* screen = runStandIn();
    // Thirty frames give the check many chances to stop the student a second time, so the
    // once-only expectation below has something to catch.
    frames(30);
    if (each.stopped) {
      halcytest::expectStoppedOnce(1);
      auto* timeOver = dynamic_cast<TimeOverScene*>(PEBaseScene::getRunningBaseScene());
      // Leaves the whole test, not just this case, when another screen runs, because the reason is
      // read through this pointer next.
      ASSERT_NE(timeOver, nullptr);
      EXPECT_EQ(timeOver->getReason(), TimeOverScene::kReasonLimitReached);
      EXPECT_LE(screen->updates, 2) << "the stopped screen gets no more frames";
    } else {
      EXPECT_EQ(runningScreen(), "TabStandIn");
      EXPECT_EQ(director->getSceneCount(), 1u);
      // The counterpart of the bound of 2 above: a screen that is not stopped gets at least 25 of
      // the 30 frames.
      EXPECT_GE(screen->updates, 25);
    }
  }
}

TEST_F(AppDelegateTimeLimitTest, WithoutAnOpenPlayPeriodNothingIsCounted) {
  PlayedDay day(0, 60, 3600);
  day.ledger()->endTime(0);
  runStandIn();
  frames(10);
  EXPECT_EQ(runningScreen(), "TabStandIn");
}

TEST_F(AppDelegateTimeLimitTest, WithoutAnOpenPlayPeriodTheTimeOverScreenStaysAndNoPeriodOpens) {
  PlayedDay day(0, 60, 120);
  runStandIn();
  frames(3);
  ASSERT_EQ(runningScreen(), "TimeOverScene");
  // Gone to the background under the time-over screen, then past midnight.
  day.ledger()->endTime(0);
  // One day of 86400 seconds after begin(), so the date differs, yet checkDayChanged() must answer
  // false while no period is open.
  setMockTime(formatDateTime(day.begin() + 86400));
  EXPECT_FALSE(app()->checkDayChanged());
  frames(30);
  EXPECT_EQ(runningScreen(), "TimeOverScene");
  EXPECT_EQ(director->getSceneCount(), 2u);
  EXPECT_EQ(day.ledger()->getBeginAt(), 0) << "no play period opens in the background";
}

TEST_F(AppDelegateTimeLimitTest, ADateChangeRestartsAtTheFirstSceneWithANewPlayPeriod) {
  PlayedDay day(0, 60, 120);
  runStandIn();
  frames(3);
  ASSERT_EQ(runningScreen(), "TimeOverScene");
  frames(30);
  EXPECT_EQ(runningScreen(), "TimeOverScene") << "the same day goes on";

  // Past midnight.
  const time_t nextMorning = day.begin() + 86400 - 3600 * 3;
  // The new time lies 86400 - 10800 = 75600 seconds, 21 hours, after begin(). That is another date
  // only if the day's period began at 03:00 or later.
  setMockTime(formatDateTime(nextMorning));
  frame();
  frames(3);
  EXPECT_EQ(runningScreen(), "WelcomeStartScene");
  EXPECT_EQ(director->getSceneCount(), 1u);
  PEUsageManager* ledger = day.ledger();
  EXPECT_EQ(ledger->getBeginAt(), nextMorning);
  EXPECT_EQ(ledger->getBeginDate(), getDateNumber(nextMorning));
  EXPECT_EQ(ledger->getTodaySeconds(), 0) << "nothing played yet on the new day";
  // The old day's period was closed when the clock read the new day.
  EXPECT_EQ(ledger->loadTodaysUsedSeconds(day.begin()), nextMorning - day.begin());
  // The old day was asked for first and the new day is asked for last, so the ledger was last
  // loaded for the date the clock shows when checkDayChanged() runs.
  ledger->loadTodaysUsedSeconds(nextMorning);
  EXPECT_FALSE(app()->checkDayChanged());
}

TEST_F(AppDelegateTimeLimitTest, AMockTimeOfAnotherDateRestartsOnceNotOnEveryFrame) {
  // A play period begun on the system clock's day.
  PEUser* user = app()->getCurrentUser();
  platform::createDirectories(user->getUserDataFolder());
  setMockTime("");
  // The ledger opens on first use: a period begins only in an open one.
  ASSERT_NE(user->getUsageManager(), nullptr);
  user->onEnterForeground();
  ASSERT_NE(user->getUsageManager()->getBeginAt(), 0);
  runStandIn();
  setMockTime("20200102-090000");
  // Pushed by hand, since this test sets up no limit that would bring the screen.
  director->pushScene(TimeOverScene::createScene(1));
  frames(4);
  EXPECT_EQ(runningScreen(), "WelcomeStartScene");
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_EQ(user->getUsageManager()->getBeginDate(), 20200102);

  // The new period began on the mock clock's day: the next time-over screen
  // stays.
  director->pushScene(TimeOverScene::createScene(1));
  // A restart on every frame would take the pushed screen away within these 30 frames.
  frames(30);
  EXPECT_EQ(runningScreen(), "TimeOverScene");
  EXPECT_EQ(director->getSceneCount(), 2u);
  EXPECT_FALSE(app()->checkDayChanged());
  user->onEnterBackground();
}

TEST_F(AppDelegateTimeLimitTest, TheTimeOverScreenKeepsTheLowBitsOfItsReason) {
  // Pairs of the value given and the value read back. 0x101 is 257, whose low eight bits are 1,
  // while 255 fills all eight bits and comes back whole.
  const int reasons[][2] = {{1, 1}, {0, 0}, {2, 2}, {0x101, 1}, {255, 255}};
  for (const auto& reason : reasons) {
    engine::Scene* scene = TimeOverScene::createScene(reason[0]);
    ASSERT_NE(scene, nullptr);
    auto* screen = dynamic_cast<TimeOverScene*>(PEBaseScene::fromScene(scene));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getReason(), reason[1]) << reason[0];
    EXPECT_EQ(screen->getClassName(), "TimeOverScene");
  }
}

// The time-over screen as a 1280 × 800 window shows it, in both languages.
class TimeOverScreenshotTest : public WelcomeWideTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimeOverScreenshotTest, TheMessageFitsTheWindow) {
  const bool japanese = GetParam();
  AppDelegate::getInstance()->setLanguage(japanese ? engine::LanguageType::JAPANESE
                                                   : engine::LanguageType::ENGLISH);
  PlayedDay day(0, 60, 120);
  TabStandIn* made = nullptr;
  run(TabStandIn::createScene(&made));
  frames(5);
  ASSERT_EQ(runningScreen(), "TimeOverScene");
  screenshot(std::string("time_over_") + (japanese ? "ja" : "en"));
  // The language is kept in the shared AppDelegate, so it is set back for the tests that follow.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

// The name generator makes the two runs end in "en" and "ja" instead of an index.
INSTANTIATE_TEST_SUITE_P(Languages, TimeOverScreenshotTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

}  // namespace
}  // namespace welcometest
