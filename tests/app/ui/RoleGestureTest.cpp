// The hidden role gesture: sixteen taps on the content layer's quadrants in
// the fixed order, timed by the application clock's mock time.
#include <cstdio>

#include "BaseSceneFixture.h"

namespace uitest {
namespace {

class RoleGestureTest : public BaseSceneTest {
 protected:
  void SetUp() override {
    BaseSceneTest::SetUp();
    if (HasFatalFailure()) return;
    screen = runScreen();
    screen->unlockGestureEnabled = true;
  }

  // Sets the application clock to the seconds after 12:00:00.
  static void clockAt(int seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "20261216-12%02d%02d", seconds / 60, seconds % 60);
    setMockTime(text);
  }
  // A point in the middle of the quadrant.
  static Vec2 inQuadrant(int quadrant) {
    const float x = (quadrant == 1 || quadrant == 3) ? 200.0f : 600.0f;
    const float y = quadrant <= 2 ? 320.0f : 100.0f;
    return {x, y};
  }
  // Taps the whole sequence, the n-th tap at the clock's seconds[n].
  void tapSequence(const std::vector<int>& seconds) {
    for (size_t i = 0; i < PEBaseScene::kUnlockSequence.size(); ++i) {
      clockAt(seconds[i]);
      tap(inQuadrant(PEBaseScene::kUnlockSequence[i]), static_cast<int>(i));
    }
  }

  TestScreen* screen = nullptr;
};

TEST_F(RoleGestureTest, SixteenRightTapsWithinEightSecondsUnlockOnce) {
  std::vector<int> seconds;
  for (int i = 0; i < 16; ++i) seconds.push_back(i / 2);  // 0 to 7 s
  clockAt(0);
  for (size_t i = 0; i + 1 < PEBaseScene::kUnlockSequence.size(); ++i) {
    tap(inQuadrant(PEBaseScene::kUnlockSequence[i]), static_cast<int>(i));
  }
  EXPECT_EQ(screen->unlocks, 0);
  tap(inQuadrant(PEBaseScene::kUnlockSequence.back()), 15);
  EXPECT_EQ(screen->unlocks, 1);
  EXPECT_EQ(screen->reloads, 1);
  // The next tap starts a new sequence.
  tap(inQuadrant(1), 20);
  EXPECT_EQ(screen->getUnlockTaps(), std::vector<int>{1});

  tapSequence(seconds);
  EXPECT_EQ(screen->unlocks, 1);  // that sequence began with the stray tap
  clockAt(30);
  tapSequence(std::vector<int>(16, 30));
  EXPECT_EQ(screen->unlocks, 2);
}

TEST_F(RoleGestureTest, TapsSpreadOverTenSecondsDoNotUnlock) {
  std::vector<int> seconds;
  for (int i = 0; i < 16; ++i) seconds.push_back(i * 10 / 15);  // 0 to 10 s
  tapSequence(seconds);
  EXPECT_EQ(screen->unlocks, 0);
  // The sequence restarted at the first tap nine seconds after its start.
  EXPECT_LT(screen->getUnlockTaps().size(), 16u);
}

TEST_F(RoleGestureTest, AWrongSequenceBlocksUntilItsWindowHasPassed) {
  clockAt(0);
  for (int i = 0; i < 16; ++i) tap(inQuadrant(PEBaseScene::kUnlockSequence[0] == 1 ? 4 : 1), i);
  EXPECT_EQ(screen->getUnlockTaps().size(), 16u);
  clockAt(8);
  tapSequence(std::vector<int>(16, 8));  // still inside the blocked window
  EXPECT_EQ(screen->unlocks, 0);
  tapSequence(std::vector<int>(16, 9));
  EXPECT_EQ(screen->unlocks, 1);
}

TEST_F(RoleGestureTest, CentreLinesCountAsRightAndTop) {
  // A touch reaches the content layer through the view's projection, a few
  // ten-thousandths off, so the lines themselves are checked on exact points.
  const Size size(800, 431);
  const struct {
    Vec2 at;
    int quadrant;
  } cases[] = {{{400, 215.5f}, 2}, {{399.99f, 215.5f}, 1}, {{400, 215.49f}, 4}, {{399.99f, 215.49f}, 3},
               {{0, 0}, 3},        {{800, 431}, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(PEBaseScene::unlockQuadrant(c.at, size), c.quadrant) << c.at.x << ", " << c.at.y;
  }
  // Taps a point beside each line land on the expected side.
  clockAt(0);
  const Vec2 centre = screen->getContentLayer()->convertToWorldSpace(Vec2(400, 215.5f));
  const Vec2 beside[] = {{centre.x + 1, centre.y + 1}, {centre.x - 1, centre.y + 1}, {centre.x - 1, centre.y - 1},
                         {centre.x + 1, centre.y - 1}};
  int id = 0;
  for (const Vec2& p : beside) tap(p, id++);
  EXPECT_EQ(screen->getUnlockTaps(), (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(RoleGestureTest, ScreensWithoutTheGestureIgnoreTaps) {
  screen->unlockGestureEnabled = false;
  tapSequence(std::vector<int>(16, 0));
  EXPECT_EQ(screen->unlocks, 0);
  EXPECT_TRUE(screen->getUnlockTaps().empty());
  // Taps still reach the screen's own buttons.
  int taps = 0;
  PEButton* button = PEButton::create(block({0, 0, 200, 255}, Size(80, 80)), Vec2(0.5f, 0.5f));
  button->onTap = [&taps](PEButton*) { ++taps; };
  screen->getContentLayer()->addChild(button);
  button->setPosition(600, 320);
  screen->unlockGestureEnabled = true;
  tap(inQuadrant(2), 40);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(screen->getUnlockTaps(), std::vector<int>{2});
}

}  // namespace
}  // namespace uitest
