// Control-point arrays and the cardinal spline point.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/2d/PointArray.h"
#include "engine/base/PoolManager.h"

namespace {

using engine::PointArray;
using engine::Vec2;

// Shared base for the array and spline tests. Tests take arrays from create and don't release
// them, so the pools are torn down after each one.
class PointArrayTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::PoolManager::destroyInstance(); }

  // The number given to create is only a capacity: the array starts out empty, and each point has
  // to be added.
  static PointArray* make(std::initializer_list<Vec2> points) {
    PointArray* array = PointArray::create(static_cast<ssize_t>(points.size()));
    for (const Vec2& p : points) array->addControlPoint(p);
    return array;
  }
  static void expectPoints(const PointArray* array, std::initializer_list<Vec2> expected) {
    // Comes first because the loop indexes the array by the expected points. A fatal failure here
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(array->count(), static_cast<ssize_t>(expected.size()));
    ssize_t i = 0;
    for (const Vec2& p : expected) {
      EXPECT_FLOAT_EQ(array->getControlPoints()[i].x, p.x) << i;
      EXPECT_FLOAT_EQ(array->getControlPoints()[i].y, p.y) << i;
      ++i;
    }
  }
};

// Reading clamps an index to the nearest end, while replacing with an index past the end throws.
TEST_F(PointArrayTest, IndexesBeyondEitherEndGiveTheEndPoints) {
  PointArray* array = make({{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(array->getControlPointAtIndex(-1), Vec2(1, 1));
  EXPECT_EQ(array->getControlPointAtIndex(1), Vec2(2, 2));
  EXPECT_EQ(array->getControlPointAtIndex(3), Vec2(3, 3));
  EXPECT_EQ(array->getControlPointAtIndex(100), Vec2(3, 3));
  // An empty array has no end point to fall back on, so even index 0 throws.
  EXPECT_THROW(PointArray::create(0)->getControlPointAtIndex(0), std::out_of_range);
  EXPECT_THROW(array->replaceControlPoint({9, 9}, 3), std::out_of_range);
}

// An insert index may be as high as the count, while a removal index has to be below it.
TEST_F(PointArrayTest, EditsKeepTheOrder) {
  PointArray* array = make({{1, 0}, {3, 0}});
  array->insertControlPoint({0, 0}, 0);
  array->insertControlPoint({2, 0}, 2);
  // The array holds four points at this moment, so index 4 appends.
  array->insertControlPoint({4, 0}, 4);
  array->insertControlPoint({9, 9}, 9);  // past the end: ignored
  expectPoints(array, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  array->replaceControlPoint({7, 7}, 1);
  // This leaves four points, which puts index 4 on the next line just past the end.
  array->removeControlPointAtIndex(2);
  array->removeControlPointAtIndex(4);  // past the end: ignored
  expectPoints(array, {{0, 0}, {7, 7}, {3, 0}, {4, 0}});
}

// reverse() returns a new array and leaves its source alone, whereas reverseInline() changes the
// array itself. The point added after cloning shows that the copy has its own storage.
TEST_F(PointArrayTest, ReversingAndCloningCopyOrTurnThePoints) {
  PointArray* array = make({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  PointArray* reversed = array->reverse();
  expectPoints(reversed, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}});
  expectPoints(array, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  array->reverseInline();
  expectPoints(array, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}});
  PointArray* copy = array->clone();
  ASSERT_NE(copy, array);
  array->addControlPoint({6, 0});
  EXPECT_EQ(copy->count(), 5);
}

// The tension and position to evaluate, and the point expected there, for one fixed set of control
// points.
struct SplineRow {
  float tension;
  float t;
  Vec2 expected;
};

// Raising the tension flattens the curve. At t = 0.5 the x value goes 6.25 past 100 with tension
// 0, 3.125 with 0.5 and not at all with 1.
TEST_F(PointArrayTest, TheCardinalSplinePointFollowsTheTension) {
  // p3 repeats p2, as happens at the end of a curve, where an array gives its last point for
  // indexes beyond it.
  const Vec2 p0(0, 0), p1(100, 0), p2(100, 100), p3(100, 100);
  const SplineRow rows[] = {
      {0.5f, 0.0f, {100, 0}},
      {0.5f, 1.0f, {100, 100}},
      {0.5f, 0.5f, {103.125f, 50}},
      // Tension 1 ignores the neighbours: a straight line from p1 to p2.
      {1.0f, 0.5f, {100, 50}},
      {1.0f, 0.25f, {100, 15.625f}},
      // Tension 0 pulls twice as hard as Catmull-Rom.
      {0.0f, 0.5f, {106.25f, 50}},
  };
  for (const SplineRow& row : rows) {
    // With tension 1 the path is straight but the speed is not even. At t = 0.25 the share is 3t²
    // - 2t³ = 0.1875 - 0.03125 = 0.15625, which puts y at 15.625 and not 25.
    const Vec2 at = engine::cardinalSplineAt(p0, p1, p2, p3, row.tension, row.t);
    EXPECT_NEAR(at.x, row.expected.x, 1e-4f) << row.tension << " " << row.t;
    EXPECT_NEAR(at.y, row.expected.y, 1e-4f) << row.tension << " " << row.t;
  }
}

}  // namespace
