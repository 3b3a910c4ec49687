/*
 * Checks Size construction, arithmetic and comparison on small exact values. Out-of-range input
 * such as -1 or infinity is expected to pass through rather than be clamped or rejected.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/math/Size.h"

namespace engine {
namespace {

TEST(SizeTest, ConstructionFromAPoint) {
  EXPECT_EQ(Size(), Size::ZERO);
  EXPECT_EQ(Size(Vec2(3, 4)), Size(3, 4));
  Size s;
  s = Vec2(5, 6);
  EXPECT_EQ(s, Size(5, 6));
  s.setSize(-1, INFINITY);  // stored unchanged
  EXPECT_EQ(s.width, -1.0f);
  EXPECT_TRUE(std::isinf(s.height));
}

TEST(SizeTest, Arithmetic) {
  const Size a(10, 20);
  const Size b(1, 2);
  EXPECT_EQ(a + b, Size(11, 22));
  EXPECT_EQ(a - b, Size(9, 18));
  EXPECT_EQ(a * 0.5f, Size(5, 10));
  EXPECT_EQ(a / 4.0f, Size(2.5f, 5));
}

TEST(SizeTest, DivisionByZeroFollowsTheFloatRules) {
  const Size inf = Size(2, -3) / 0.0f;
  EXPECT_TRUE(std::isinf(inf.width) && inf.width > 0);
  EXPECT_TRUE(std::isinf(inf.height) && inf.height < 0);
  // Zero over zero is NaN, which compares unequal even to itself, so isnan is the usable check
  // here.
  EXPECT_TRUE(std::isnan((Size(0, 1) / 0.0f).width));
}

// Each component's difference must be below FLT_EPSILON: a gap of exactly FLT_EPSILON in either
// direction is unequal, half of it is equal.
TEST(SizeTest, EqualsIsStrictAgainstEpsilon) {
  struct Case {
    Size other;
    bool equal;
  };
  const Case cases[] = {
      {{0, 0}, true},
      {{FLT_EPSILON, 0}, false},
      {{0, -FLT_EPSILON}, false},
      {{FLT_EPSILON / 2, -FLT_EPSILON / 2}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Size(0, 0).equals(c.other), c.equal);
}

}  // namespace
}  // namespace engine
