/*
 * Checks how a touch keeps its start, previous and current points over successive updates, and how
 * those view points become drawing coordinates. The first tests drive a bare object through
 * setTouchInfo and read the raw points back; the order of calls matters, since an update shifts
 * the points. The last test runs on the DirectorTest fixture, because it compares the converted
 * points with the director's own conversion.
 */
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/base/Touch.h"

namespace engine {
namespace {

TEST(TouchTest, NewTouchIsAllZero) {
  Touch touch;
  EXPECT_EQ(touch.getId(), 0);
  EXPECT_EQ(touch.getLocationInView(), Vec2(0, 0));
  EXPECT_EQ(touch.getCurrentForce(), 0.0f);
  EXPECT_EQ(touch.getMaxForce(), 0.0f);
}

TEST(TouchTest, FirstUpdateSetsStartCurrentAndPreviousAlike) {
  Touch touch;
  touch.setTouchInfo(3, 10, 20);
  EXPECT_EQ(touch.getId(), 3);
  EXPECT_EQ(touch.getStartLocationInView(), Vec2(10, 20));
  EXPECT_EQ(touch.getLocationInView(), Vec2(10, 20));
  EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(10, 20));
  EXPECT_EQ(touch.getCurrentForce(), 0.0f);
  EXPECT_EQ(touch.getMaxForce(), 0.0f);
}

TEST(TouchTest, LaterUpdatesShiftThePreviousPointAndKeepTheStart) {
  Touch touch;
  touch.setTouchInfo(0, 10, 20);
  touch.setTouchInfo(0, 15, 20, 0.5f, 2.0f);
  // Id and force come from the latest call alone (0 becomes 1, 0.5 becomes 0.25), while the
  // previous point is the second one, (15, 20), and not the start.
  touch.setTouchInfo(1, 18, 22, 0.25f, 2.0f);
  EXPECT_EQ(touch.getId(), 1);
  EXPECT_EQ(touch.getStartLocationInView(), Vec2(10, 20));
  EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(15, 20));
  EXPECT_EQ(touch.getLocationInView(), Vec2(18, 22));
  EXPECT_EQ(touch.getCurrentForce(), 0.25f);
  EXPECT_EQ(touch.getMaxForce(), 2.0f);
}

}  // namespace
}  // namespace engine

namespace enginetest {
namespace {

TEST_F(DirectorTest, TouchLocationsAreConvertedByTheDirector) {
  // Frame and design size are equal, so no scaling enters: y = 20 from the top becomes 800 - 20 =
  // 780 from the bottom.
  view->setFrameSize(1280.0f, 800.0f);
  view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  engine::Touch touch;
  touch.setTouchInfo(0, 10, 20);
  EXPECT_EQ(touch.getDelta(), engine::Vec2(0, 0));
  touch.setTouchInfo(0, 15, 20);
  EXPECT_EQ(touch.getLocation(), director->convertToGL({15, 20}));
  EXPECT_EQ(touch.getPreviousLocation(), director->convertToGL({10, 20}));
  EXPECT_EQ(touch.getStartLocation(), director->convertToGL({10, 20}));
  EXPECT_EQ(touch.getDelta(), touch.getLocation() - touch.getPreviousLocation());
  // Drawing coordinates grow upwards from the bottom left; the default
  // projection is a perspective one, hence the tolerance.
  EXPECT_NEAR(touch.getLocation().x, 15.0f, 0.05f);
  EXPECT_NEAR(touch.getLocation().y, 780.0f, 0.05f);
  EXPECT_NEAR(touch.getDelta().x, 5.0f, 0.05f);
  EXPECT_NEAR(touch.getDelta().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace enginetest
