// Nodes following cardinal and Catmull-Rom splines: segments, end points,
// relative paths, their reverses, and other movers stacked on top.
#include <gtest/gtest.h>

#include "engine/2d/CardinalSplineBy.h"
#include "engine/2d/CardinalSplineTo.h"
#include "engine/2d/CatmullRomBy.h"
#include "engine/2d/CatmullRomTo.h"
#include "engine/2d/PointArray.h"
#include "engine/scene/SceneGraphFixture.h"

namespace scenetest {
namespace {

using engine::CardinalSplineBy;
using engine::CardinalSplineTo;
using engine::CatmullRomBy;
using engine::CatmullRomTo;
using engine::Node;
using engine::PointArray;
using engine::Vec2;

using SplineActionTest = SceneGraphTest;

// An empty list gives an array without points, not a null pointer, so TooFewPointsAreRefused can
// test the two cases apart.
PointArray* points(std::initializer_list<Vec2> list) {
  PointArray* made = PointArray::create(0);
  for (const Vec2& p : list) made->addControlPoint(p);
  return made;
}

// The tolerance of 1e-3 absorbs float rounding along the curve, and the label tells which of
// several checks on the same node has failed.
void expectAt(const Node* node, Vec2 expected, const std::string& where) {
  EXPECT_NEAR(node->getPosition().x, expected.x, 1e-3f) << where;
  EXPECT_NEAR(node->getPosition().y, expected.y, 1e-3f) << where;
}

TEST_F(SplineActionTest, TheProgressIsSharedEvenlyBetweenSegments) {
  struct Row {
    float t;
    Vec2 expected;
  };
  // Segment length 0.5. At 0.25 the first segment is half done with the first
  // point as its own left neighbour; at 0.75 the second with the last point
  // as its right neighbour.
  const Row rows[] = {
      {0.0f, {0, 0}},
      {0.25f, engine::cardinalSplineAt({0, 0}, {0, 0}, {100, 0}, {100, 100}, 0.5f, 0.5f)},
      {0.5f, {100, 0}},
      {0.75f, engine::cardinalSplineAt({0, 0}, {100, 0}, {100, 100}, {100, 100}, 0.5f, 0.5f)},
      {1.0f, {100, 100}},
  };
  Node* node = Node::create();
  // The duration of 2 plays no part in the rows, because update() is handed the progress from 0 to
  // 1 directly instead of elapsed seconds.
  CatmullRomTo* action = CatmullRomTo::create(2, points({{0, 0}, {100, 0}, {100, 100}}));
  action->startWithTarget(node);
  for (const Row& row : rows) {
    action->update(row.t);
    expectAt(node, row.expected, "t = " + std::to_string(row.t));
  }
  // The table takes its midpoints from cardinalSplineAt, so these two literals hold that function
  // itself to known values. Halfway with tension 0.5 the inner points weigh 17/32 each and the
  // outer ones -1/32 each: x = 100 × 17/32 - 100/32 = 50 and y = -100/32 = -3.125.
  EXPECT_NEAR(rows[1].expected.x, 50.0f, 1e-3f);
  EXPECT_NEAR(rows[1].expected.y, -3.125f, 1e-3f);
}

TEST_F(SplineActionTest, RelativeSplinesStartWhereTheNodeStands) {
  Node* node = Node::create();
  node->setPosition({50, 50});
  // The points are offsets from the place where the action starts: (50, 50) plus (10, 0) ends at
  // (60, 50).
  CardinalSplineBy* action = CardinalSplineBy::create(1, points({{0, 0}, {10, 0}}), 0.2f);
  action->startWithTarget(node);
  action->step(0.0f);
  expectAt(node, {50, 50}, "start");
  action->step(1.0f);
  expectAt(node, {60, 50}, "end");
  EXPECT_TRUE(action->isDone());
}

TEST_F(SplineActionTest, ReversesRetraceThePath) {
  // The reversed offsets are the old points taken from last to first, each less the last one, (10,
  // 10). So (10, 0) becomes (0, -10) and (0, 0) becomes (-10, -10), and the path again begins at
  // (0, 0).
  const std::vector<Vec2> back = CatmullRomBy::create(1, points({{0, 0}, {10, 0}, {10, 10}}))
                                     ->reverse()
                                     ->getPoints()
                                     ->getControlPoints();
  EXPECT_EQ(back, (std::vector<Vec2>{{0, 0}, {0, -10}, {-10, -10}}));
  CardinalSplineBy* by = CardinalSplineBy::create(1, points({{0, 0}, {10, 0}, {10, 10}}), 0.3f)->reverse();
  EXPECT_EQ(by->getTension(), 0.3f);
  EXPECT_EQ(by->getPoints()->getControlPoints(), back);

  // An absolute path needs no rebasing: its reverse holds the same points in the opposite order
  // and keeps the tension.
  CardinalSplineTo* to = CardinalSplineTo::create(1, points({{1, 1}, {2, 2}, {3, 3}}), 0.7f);
  EXPECT_EQ(to->reverse()->getPoints()->getControlPoints(), (std::vector<Vec2>{{3, 3}, {2, 2}, {1, 1}}));
  EXPECT_EQ(to->reverse()->getTension(), 0.7f);
  EXPECT_EQ(CatmullRomTo::create(1, to->getPoints())->getTension(), 0.5f);
  CardinalSplineTo* copy = to->clone();
  // The clone owns a separate array with equal contents, so a point added to or removed from one
  // action's path does not change the other's.
  EXPECT_NE(copy->getPoints(), to->getPoints());
  EXPECT_EQ(copy->getPoints()->getControlPoints(), to->getPoints()->getControlPoints());
  EXPECT_EQ(copy->getDuration(), 1.0f);

  // A relative path and its reverse bring the node back.
  Node* node = Node::create();
  node->setPosition({5, 5});
  CatmullRomBy* there = CatmullRomBy::create(1, points({{0, 0}, {10, 0}, {10, 10}}));
  there->startWithTarget(node);
  there->update(1.0f);
  CatmullRomBy* home = there->reverse();
  // The way back has to be started after the way out has ended, since a relative path begins where
  // the node stands at that moment: (5, 5) to (15, 15) and back.
  home->startWithTarget(node);
  home->update(1.0f);
  expectAt(node, {5, 5}, "back home");
}

TEST_F(SplineActionTest, OtherMoversAreCarriedOnlyWhenTheyMoved) {
  Node* node = Node::create();
  // With tension 1 the curve between two points is 3t² - 2t³ of the distance: 0.15625 at 0.25, 0.5
  // at 0.5 and 0.84375 at 0.75.
  CardinalSplineTo* action = CardinalSplineTo::create(1, points({{0, 0}, {100, 0}}), 1.0f);
  action->startWithTarget(node);
  action->update(0.25f);
  expectAt(node, {15.625f, 0}, "own position");
  node->setPosition(node->getPosition() + Vec2(5, 0));  // another action's push
  action->update(0.5f);
  expectAt(node, {55, 0}, "pushed");
  // Nothing moved the node since the last update, so the earlier push of 5 is not added again and
  // the node returns to the spline's own 84.375.
  action->update(0.75f);
  expectAt(node, {84.375f, 0}, "no further push");
}

TEST_F(SplineActionTest, TooFewPointsAreRefused) {
  EXPECT_EQ(CardinalSplineTo::create(1, nullptr, 0.5f), nullptr);
  EXPECT_EQ(CatmullRomTo::create(1, points({})), nullptr);
  EXPECT_EQ(CatmullRomBy::create(1, points({{1, 1}})), nullptr);
  CatmullRomBy* shrinking = CatmullRomBy::create(1, points({{1, 1}, {2, 2}}));
  ASSERT_NE(shrinking, nullptr);
  // Points taken away after creation leave the node where it is.
  shrinking->getPoints()->removeControlPointAtIndex(1);
  // The points go from the back, so index 0 is still valid for the second call. Creation checked
  // the count once; from here on the action has to cope with an empty array by itself.
  shrinking->getPoints()->removeControlPointAtIndex(0);
  Node* node = Node::create();
  node->setPosition({7, 7});
  shrinking->startWithTarget(node);
  shrinking->update(0.5f);
  expectAt(node, {7, 7}, "no points");
}

}  // namespace
}  // namespace scenetest
