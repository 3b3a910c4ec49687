// The seek bar dragged in the window: value bounds, dragging past the end, a
// cancelled drag, a touch on the track and a disabled bar.
#include "AppWindowFixture.h"
#include "engine/2d/Sprite.h"
#include "ui/PESeekBar.h"

namespace uitest {
namespace {

// Each test drives one bar by touches in window coordinates and then compares two things: the
// bar's own value, and the values its callback has appended to `reported`.
class SeekBarTest : public AppWindowTest {
 protected:
  // A 302 × 22 bar with its lower left corner at (100, 200).
  void SetUp() override {
    AppWindowTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this has to stop
    // before `scene` is used.
    if (HasFatalFailure()) return;
    bar = PESeekBar::create(Size(302, 22), "");
    ASSERT_NE(bar, nullptr);
    bar->setPosition(100, 200);
    bar->onValueChanged = [this](float value) { reported.push_back(value); };
    scene->addChild(bar);
    frame();
  }

  // The knob's centre on screen.
  Vec2 knob() const { return bar->convertToWorldSpace(bar->getKnob()->getPosition()); }

  PESeekBar* bar = nullptr;
  std::vector<float> reported;
};

TEST_F(SeekBarTest, SetValueMovesTheKnobAndIgnoresValuesOutsideTheRange) {
  struct Case {
    float value;
    float expectedValue;
    float expectedX;
  };
  // The order matters: 1.5 and -0.1 come after 0.5 and must leave 0.5 in place, so they are
  // ignored, not clamped. The knob stands at value × 302, so 0.5 gives 151.
  const Case cases[] = {{0.5f, 0.5f, 151}, {1.5f, 0.5f, 151}, {-0.1f, 0.5f, 151}, {1.0f, 1.0f, 302}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    bar->setValue(c.value);
    EXPECT_FLOAT_EQ(bar->getValue(), c.expectedValue);
    EXPECT_FLOAT_EQ(bar->getKnob()->getPositionX(), c.expectedX);
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(SeekBarTest, DraggingPastTheEndStopsTheKnobThereAndReportsTheMaximum) {
  bar->maxValue = 2.0f;
  bar->setValue(0.5f);
  const Vec2 start = knob();
  began(start);
  // With a maximum of 2, 151 points along the 302 wide bar is half way, which reports 1.0.
  moved(Vec2(100 + 151, start.y));
  EXPECT_NEAR(reported.back(), 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(bar->getValue(), 0.5f);  // not while dragging
  moved(Vec2(700, start.y));
  EXPECT_FLOAT_EQ(bar->getKnob()->getPositionX(), 302.0f);
  EXPECT_FLOAT_EQ(reported.back(), 2.0f);
  frames(2);
  screenshot("seek-bar-end");
  ended(Vec2(700, start.y));
  EXPECT_FLOAT_EQ(bar->getValue(), 2.0f);
  EXPECT_EQ(reported.size(), 3u);
}

TEST_F(SeekBarTest, ACancelledDragPutsTheKnobBackAndReportsNothing) {
  bar->setValue(0.25f);
  const Vec2 start = knob();
  began(start);
  moved(Vec2(300, start.y));
  // The move itself may report, so the list is emptied to leave only what the cancel adds.
  reported.clear();
  cancelled(Vec2(300, start.y));
  EXPECT_TRUE(reported.empty());
  EXPECT_FLOAT_EQ(bar->getValue(), 0.25f);
  EXPECT_FLOAT_EQ(bar->getKnob()->getPositionX(), 75.5f);
}

TEST_F(SeekBarTest, TheTrackAndADisabledBarClaimNoTouches) {
  bar->setValue(0.0f);
  // The height 211 is the middle of the bar, 200 + 22 / 2, so only the distance from the knob at x
  // = 100 keeps the touch from being claimed.
  began(Vec2(350, 211));  // on the track, far from the knob
  moved(Vec2(380, 211));
  ended(Vec2(380, 211));
  EXPECT_TRUE(reported.empty());
  EXPECT_FLOAT_EQ(bar->getKnob()->getPositionX(), 0.0f);

  bar->setEnabled(false);
  EXPECT_EQ(bar->getKnob()->getOpacity(), 60);
  const Vec2 start = knob();
  began(start, 1);
  moved(Vec2(300, start.y), 1);
  ended(Vec2(300, start.y), 1);
  EXPECT_TRUE(reported.empty());
  EXPECT_FLOAT_EQ(bar->getValue(), 0.0f);
}

}  // namespace
}  // namespace uitest
