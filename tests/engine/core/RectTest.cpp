/*
 * Checks Rect's getters, comparison, hit tests and joining, mostly on values that lie exactly on a
 * limit. Edges count as part of a rectangle throughout, so touching is enough for a point, another
 * rectangle or a circle. Where the nearest miss matters, std::nextafter supplies the very next
 * float beyond the edge.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "MathExpect.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

using testing::expectNear;

TEST(RectTest, ConstructionAndGetters) {
  expectNear(Rect(), Rect(0, 0, 0, 0), 0);
  expectNear(Rect(Vec2(1, 2), Size(3, 4)), Rect(1, 2, 3, 4), 0);
  Rect r;
  // Origin and size, not two corners: the right edge is 10 + 30 = 40 and the middle is 10 + 15 =
  // 25.
  r.setRect(10, 20, 30, 40);
  EXPECT_FLOAT_EQ(r.getMinX(), 10);
  EXPECT_FLOAT_EQ(r.getMidX(), 25);
  EXPECT_FLOAT_EQ(r.getMaxX(), 40);
  EXPECT_FLOAT_EQ(r.getMinY(), 20);
  EXPECT_FLOAT_EQ(r.getMidY(), 40);
  EXPECT_FLOAT_EQ(r.getMaxY(), 60);
}

TEST(RectTest, EqualsIsStrictAgainstEpsilon) {
  const Rect base(0, 0, 0, 0);
  EXPECT_TRUE(base.equals(Rect::ZERO));
  // Each component is tested alone, so one left out of the comparison would show. Against a base
  // of 0 the difference is exactly the value itself: a full epsilon already counts as different,
  // half of one does not.
  for (int component = 0; component < 4; ++component) {
    float full[4] = {0, 0, 0, 0};
    float half[4] = {0, 0, 0, 0};
    full[component] = FLT_EPSILON;
    half[component] = FLT_EPSILON / 2;
    EXPECT_FALSE(base.equals(Rect(full[0], full[1], full[2], full[3]))) << component;
    EXPECT_TRUE(base.equals(Rect(half[0], half[1], half[2], half[3]))) << component;
  }
}

TEST(RectTest, ContainsPointIncludesEveryEdge) {
  const Rect r(0, 0, 10, 20);
  const Vec2 inside[] = {{0, 0}, {10, 0}, {0, 20}, {10, 20}, {5, 0}, {5, 20}, {0, 7}, {10, 7}, {5, 5}};
  for (const Vec2& p : inside) EXPECT_TRUE(r.containsPoint(p)) << p.x << "," << p.y;

  // Comparisons with NaN are false, so a point with a NaN coordinate lies in no rectangle.
  const Vec2 outside[] = {
      {std::nextafter(0.0f, -1.0f), 5},
      {std::nextafter(10.0f, 11.0f), 5},
      {5, std::nextafter(0.0f, -1.0f)},
      {5, std::nextafter(20.0f, 21.0f)},
      {NAN, 5},
      {5, NAN},
  };
  for (const Vec2& p : outside) EXPECT_FALSE(r.containsPoint(p)) << p.x << "," << p.y;
}

TEST(RectTest, IntersectsRectCountsTouchingEdgesAndCorners) {
  const Rect r(0, 0, 10, 10);
  struct Case {
    Rect other;
    bool intersects;
  };
  const float gap = std::nextafter(10.0f, 11.0f);
  // In the last two cases the other rectangle ends at -5.5 + 5 = -0.5, short of the edge at 0.
  const Case cases[] = {
      {{5, 5, 10, 10}, true},   {{2, 2, 1, 1}, true},  // inside
      {{-5, -5, 20, 20}, true},                        // around
      {{10, 0, 5, 5}, true},                           // shares the right edge
      {{0, 10, 5, 5}, true},                           // shares the top edge
      {{-5, 0, 5, 5}, true},                           // shares the left edge
      {{10, 10, 5, 5}, true},                          // shares a corner
      {{-5, -5, 5, 5}, true},                          // shares the opposite corner
      {{gap, 0, 5, 5}, false},  {{0, gap, 5, 5}, false}, {{-5.5f, 0, 5, 5}, false}, {{0, -5.5f, 5, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.intersectsRect(c.other), c.intersects) << c.other.origin.x << "," << c.other.origin.y;
    // The answer must not depend on which rectangle is asked.
    EXPECT_EQ(c.other.intersectsRect(r), c.intersects);
  }
}

TEST(RectTest, IntersectsCircle) {
  const Rect r(0, 0, 10, 10);
  struct Case {
    Vec2 center;
    float radius;
    bool intersects;
  };
  // What counts is the distance from the centre to the nearest point of the rectangle. From (-3,
  // -4) the corner is sqrt(9 + 16) = 5 away, so radius 5 touches and 4.99 misses. From (14, 14) it
  // is sqrt(32), about 5.66, although each axis alone is only 4 away.
  const Case cases[] = {
      {{5, 5}, 1, true},                              // centre inside
      {{15, 5}, 5, true},                             // touches the right side
      {{15.01f, 5}, 5, false},  {{5, -5}, 5, true},   // touches the bottom side
      {{-3, -4}, 5, true},                            // reaches the corner (0, 0) exactly
      {{-3, -4}, 4.99f, false}, {{13, 14}, 5, true},  // reaches the corner (10, 10) exactly
      {{14, 14}, 5, false},                           // inside the bounding square, beyond the corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.intersectsCircle(c.center, c.radius), c.intersects) << c.center.x << "," << c.center.y;
  }
}

TEST(RectTest, UnionAndMerge) {
  struct Case {
    Rect a, b;
    Rect unionAB;
    Rect merged;
  };
  // In the second case x runs from -3 to 1 and y from 0 to 5, giving size 4 by 5. In the last, the
  // union reads the first rectangle as -10 to 0 and spans 16 up to 6, while merge starts from its
  // origin 0 and gets 6.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 15, 15}},
      {{0, 0, 1, 1}, {-3, 4, 1, 1}, {-3, 0, 4, 5}, {-3, 0, 4, 5}},
      {{2, 2, 1, 1}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},
      // Negative sizes are normalised by the union, taken as they are by merge.
      {{0, 0, -10, -10}, {5, 5, 1, 1}, {-10, -10, 16, 16}, {0, 0, 6, 6}},
  };
  for (const Case& c : cases) {
    const Rect u = c.a.unionWithRect(c.b);
    expectNear(u, c.unionAB, 0);
    // merge changes the rectangle it is called on, so it works on a copy.
    Rect m = c.a;
    m.merge(c.b);
    expectNear(m, c.merged, 0);
  }
}

}  // namespace
}  // namespace engine
