// The dial: its range and value rules, the angle between two lines, and drags
// around its centre, also across twelve and six o'clock and reversed.
#include <cmath>

#include "ControlFixture.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/extension/ControlPotentiometer.h"

namespace uitest {
namespace {

using engine::Vec2;
using engine::extension::ControlEvent;
using engine::extension::ControlPotentiometer;

// The point r from the centre at the clock angle (0 up, clockwise) in degrees.
Vec2 clockPoint(float degrees, float r = 30.0f) {
  // Sine gives x and cosine gives y, the reverse of the usual pairing, so that 0 points up and
  // angles grow clockwise: with r = 30, 0 degrees gives (0, 30) and 90 degrees gives (30, 0).
  const float radians = degrees * 3.14159265f / 180.0f;
  return Vec2(r * std::sin(radians), r * std::cos(radians));
}

// Builds dials that are initialised but not added to a scene, and turns them by calling their
// touch methods directly, so no event dispatcher takes part.
class PotentiometerTest : public ControlTest {
 protected:
  // A 100 × 100 dial whose centre, the progress timer's position, is (0, 0).
  ControlPotentiometer* dial(bool reversed = false) {
    auto* progress = engine::ProgressTimer::create(sprite(100, 100));
    progress->setReverseDirection(reversed);
    auto* made = new ControlPotentiometer();
    // The probe is registered before initialisation, because setting the first value already sends
    // VALUE_CHANGED. Registered afterwards, it would miss the one event that the test of a new
    // dial expects.
    made->addTargetWithActionForControlEvents(&probe, engine::extension::controlHandler(&EventProbe::onEvent),
                                              ControlEvent::VALUE_CHANGED);
    EXPECT_TRUE(
        made->initWithTrackSprite_ProgressTimer_ThumbSprite(sprite(100, 100), progress, sprite(20, 20)));
    made->autorelease();
    return made;
  }

  // Drags from one clock angle through the others, as touch phases.
  void drag(ControlPotentiometer* dial, std::initializer_list<float> angles) {
    // The list must hold at least one angle, as the first is read unchecked. The touch ends at the
    // point of the last move, so the end itself sweeps no further angle. A failed assertion leaves
    // this helper but not the test that called it.
    auto it = angles.begin();
    ASSERT_TRUE(dial->onTouchBegan(touchAt(clockPoint(*it)), nullptr));
    for (++it; it != angles.end(); ++it) dial->onTouchMoved(touchAt(clockPoint(*it)), nullptr);
    dial->onTouchEnded(touchAt(clockPoint(*(angles.end() - 1))), nullptr);
  }

  // Every dial of a test reports to this one probe, so a test with two dials has to check or clear
  // the list before it makes the second.
  EventProbe probe;
};

TEST_F(PotentiometerTest, ANewDialStartsAtZeroOfZeroToOne) {
  ControlPotentiometer* made = dial();
  EXPECT_EQ(made->getMinimumValue(), 0.0f);
  EXPECT_EQ(made->getMaximumValue(), 1.0f);
  EXPECT_EQ(made->getValue(), 0.0f);
  EXPECT_EQ(made->getProgressTimer()->getPercentage(), 0.0f);
  EXPECT_EQ(made->getThumbSprite()->getRotation(), 0.0f);
  EXPECT_EQ(made->getContentSize(), engine::Size(100, 100));
  EXPECT_EQ(probe.heard, (std::vector<int>{256}));
  // A reversed dial measures its thumb from the other end: 360 * (1 - 0) = 360 at value zero.
  EXPECT_EQ(dial(true)->getThumbSprite()->getRotation(), 360.0f);
}

TEST_F(PotentiometerTest, RangeChangesJumpToAnEndAndValuesAreClamped) {
  ControlPotentiometer* made = dial();
  // Setting the minimum moves the value to the maximum, here 1, even though the minimum stays 0.
  // Setting the maximum then moves it to the minimum.
  made->setMinimumValue(0);
  EXPECT_EQ(made->getValue(), 1.0f);
  made->setMaximumValue(360);
  EXPECT_EQ(made->getValue(), 0.0f);
  made->setValue(90);
  // 90 of a range of 360 is a quarter, so the timer shows 25 percent and the thumb stands at 90
  // degrees.
  EXPECT_FLOAT_EQ(made->getProgressTimer()->getPercentage(), 25.0f);
  EXPECT_FLOAT_EQ(made->getThumbSprite()->getRotation(), 90.0f);

  // Drops the events of the first value and of the sets above, so that the list holds just the two
  // clamped sets.
  probe.heard.clear();
  made->setValue(-10);
  EXPECT_EQ(made->getValue(), 0.0f);
  made->setValue(400);
  EXPECT_EQ(made->getValue(), 360.0f);
  // Every set reports, changed or not.
  EXPECT_EQ(probe.heard, (std::vector<int>{256, 256}));

  ControlPotentiometer* other = dial();
  other->setMaximumValue(3);
  // A minimum at or above the maximum pushes the maximum to one more than itself: 5 against 3
  // gives 6. In the same way a maximum of 2 below the minimum of 5 pulls the minimum down to 1.
  other->setMinimumValue(5);
  EXPECT_EQ(other->getMaximumValue(), 6.0f);
  EXPECT_EQ(other->getValue(), 6.0f);
  other->setMaximumValue(2);
  EXPECT_EQ(other->getMinimumValue(), 1.0f);
  EXPECT_EQ(other->getValue(), 1.0f);
}

TEST_F(PotentiometerTest, AngleBetweenLinesGrowsClockwiseFromUp) {
  struct Case {
    Vec2 endA, endB;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90},   {{0, 1}, {1, 0}, -90}, {{0, -1}, {0, 1}, 180},
      {{-1, 0}, {0, 1}, -90}, {{1, 1}, {0, 1}, 45},  {{-0.0001f, -1}, {0.0001f, -1}, -359.9885f},
  };
  // The result is the clock angle of A less that of B, each taken between -180 and 180. (1, 0) is
  // at 90 and (0, 1) at 0, which gives 90. Two points on either side of six o'clock give nearly
  // -360, since the difference isn't folded back; a drag across that line has to allow for it.
  for (const Case& c : cases) {
    EXPECT_NEAR(ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
                    Vec2::ZERO, c.endA, Vec2::ZERO, c.endB),
                c.degrees, 0.02f)
        << c.endA.x << "," << c.endA.y;
  }
  EXPECT_FLOAT_EQ(ControlPotentiometer::distanceBetweenPointAndPoint(Vec2(1, 1), Vec2(4, 5)), 5.0f);
}

struct DragCase {
  const char* name;
  bool reversed;
  float start;
  // An initializer_list refers to its numbers without owning them. They live as long as the case
  // only because the table is brace-initialised in place; a case copied out of the table must not
  // outlive it.
  std::initializer_list<float> angles;
  float value;
};

TEST_F(PotentiometerTest, DraggingTurnsTheValueByTheAngleSwept) {
  // With a range of 0 to 360, one degree swept is one unit of value. From 350 to 10 is +20, so 100
  // becomes 120, not -340. In the fifth case 300 + 90 is already over 360, and the next quarter
  // turn leaves the value at the end.
  const DragCase cases[] = {
      {"a quarter turn clockwise", false, 100, {0, 45, 90}, 190},
      {"across twelve o'clock", false, 100, {350, 10}, 120},
      {"across six o'clock", false, 100, {170, 190}, 120},
      {"counter-clockwise across twelve", false, 100, {10, 350}, 80},
      {"past the maximum stops there", false, 300, {0, 90, 180}, 360},
      {"reversed: clockwise lowers", true, 100, {0, 45, 90}, 10},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlPotentiometer* made = dial(c.reversed);
    // The range comes before the start value because both range setters move the value to an end.
    made->setMinimumValue(0);
    made->setMaximumValue(360);
    made->setValue(c.start);
    drag(made, c.angles);
    EXPECT_NEAR(made->getValue(), c.value, 0.05f);
    const float fraction = c.value / 360.0f;
    // The thumb mirrors the value on a reversed dial: an end value of 10 puts it at 360 * (1 - 10
    // / 360) = 350 degrees.
    EXPECT_NEAR(made->getThumbSprite()->getRotation(),
                c.reversed ? 360.0f * (1 - fraction) : 360.0f * fraction, 0.05f);
  }
}

TEST_F(PotentiometerTest, ATouchIsClaimedOnlyInsideTheDialAndTintsTheThumb) {
  ControlPotentiometer* made = dial();
  EXPECT_FALSE(made->onTouchBegan(touchAt({50.5f, 0}), nullptr));
  // (36, 36) lies within the 100 × 100 square but about 50.9 from the centre, so the claim is
  // decided by the radius of 50 and not by the box.
  EXPECT_FALSE(made->onTouchBegan(touchAt({36, 36}), nullptr));
  ASSERT_TRUE(made->onTouchBegan(touchAt({0, 49.5f}), nullptr));
  EXPECT_TRUE(made->isSelected());
  EXPECT_EQ(made->getThumbSprite()->getColor(), engine::Color3B(166, 166, 166));
  // A cancelled touch leaves the thumb gray and the dial selected.
  made->onTouchCancelled(touchAt({0, 49}), nullptr);
  EXPECT_TRUE(made->isSelected());
  made->onTouchEnded(touchAt({0, 49}), nullptr);
  EXPECT_FALSE(made->isSelected());
  // The end of the touch undoes both marks of the start, the gray tint and the selection, even
  // after a cancel.
  EXPECT_EQ(made->getThumbSprite()->getColor(), engine::Color3B::WHITE);

  made->setEnabled(false);
  EXPECT_FALSE(made->onTouchBegan(touchAt({0, 10}), nullptr));
  EXPECT_EQ(made->getThumbSprite()->getOpacity(), 128);
}

TEST_F(ShippedImagesTest, TheShippedImagesMakeADialAndMissingOnesNone) {
  // One create call stands for all three images: when they can't be loaded the result is null, not
  // a dial without sprites.
  EXPECT_EQ(ControlPotentiometer::create("no/track.png", "no/progress.png", "no/thumb.png"), nullptr);
  ControlPotentiometer* shipped = ControlPotentiometer::create("extensions/potentiometerTrack.png",
                                                               "extensions/potentiometerProgress.png",
                                                               "extensions/potentiometerButton.png");
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(shipped->getContentSize(), engine::Size(80, 80));
  // The thumb is drawn above the progress timer, so the ring never covers it.
  EXPECT_EQ(shipped->getThumbSprite()->getLocalZOrder(), 2);
  EXPECT_EQ(shipped->getProgressTimer()->getLocalZOrder(), 1);
  // Its centre is the progress timer's: a touch near it is the dial's.
  EXPECT_TRUE(shipped->onTouchBegan(touchAt({0, 30}), nullptr));
}

}  // namespace
}  // namespace uitest
