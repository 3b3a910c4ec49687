/*
 * Checks three-component vectors in the same way as the other vector tests: small inputs with
 * results worked out by hand, compared exactly where float arithmetic allows it. Cross product and
 * clamping run as a member that changes its own vector and as a static that writes to dst. Each
 * test builds its own vectors and depends on no other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/math/Vec3.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Vec3Test, ConstructionAndArithmetic) {
  const float array[] = {1, 2, 3};
  EXPECT_EQ(Vec3(array), Vec3(1, 2, 3));
  EXPECT_EQ(Vec3(), Vec3::ZERO);
  EXPECT_EQ(Vec3(Vec3(1, 1, 1), Vec3(4, 0, -2)), Vec3(3, -1, -3));  // p2 - p1

  const Vec3 u(1, 2, 3);
  const Vec3 v(4, -5, 6);
  EXPECT_EQ(u + v, Vec3(5, -3, 9));
  EXPECT_EQ(u - v, Vec3(-3, 7, -3));
  EXPECT_EQ(-u, Vec3(-1, -2, -3));
  EXPECT_EQ(u * 2.0f, Vec3(2, 4, 6));
  EXPECT_EQ(u / 2.0f, Vec3(0.5f, 1, 1.5f));
  Vec3 dst;
  Vec3::add(u, v, &dst);
  EXPECT_EQ(dst, Vec3(5, -3, 9));
  Vec3::subtract(u, v, &dst);
  EXPECT_EQ(dst, Vec3(-3, 7, -3));
  EXPECT_FLOAT_EQ(u.dot(v), 12.0f);
  EXPECT_FLOAT_EQ(Vec3::dot(u, v), 12.0f);
  EXPECT_FLOAT_EQ(Vec3(0, 0, 0).distance(Vec3(2, 3, 6)), 7.0f);
  EXPECT_FLOAT_EQ(Vec3(1, 1, 1).distanceSquared(Vec3(3, 4, 7)), 49.0f);
}

TEST(Vec3Test, CrossProductIsRightHanded) {
  struct Case {
    Vec3 u, v, expected;
  };
  const Case cases[] = {
      {Vec3::UNIT_X, Vec3::UNIT_Y, Vec3::UNIT_Z},
      {Vec3::UNIT_Y, Vec3::UNIT_Z, Vec3::UNIT_X},
      {Vec3::UNIT_Y, Vec3::UNIT_X, -Vec3::UNIT_Z},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
  };
  for (const Case& c : cases) {
    Vec3 dst;
    Vec3::cross(c.u, c.v, &dst);
    EXPECT_EQ(dst, c.expected);
    // The member form overwrites the vector it reads from, so a component stored too early would
    // spoil the ones still to be computed.
    Vec3 member = c.u;
    member.cross(c.v);
    EXPECT_EQ(member, c.expected);
  }
}

TEST(Vec3Test, FromColorIgnoresTheTopByte) {
  // Splits into red 0xFF, green 0x80 and blue 0x00, each divided by 255. In the second colour 0xAB
  // sits above the red byte and has no effect.
  const Vec3 orange = Vec3::fromColor(0xFF8000);
  EXPECT_EQ(orange, Vec3(1.0f, 128.0f / 255.0f, 0.0f));
  EXPECT_EQ(Vec3::fromColor(0xAB00FF00u), Vec3(0, 1, 0));
}

TEST(Vec3Test, NormalizeAndClamp) {
  Vec3 v(2, 3, 6);
  v.normalize();
  EXPECT_FLOAT_EQ(v.x, 2.0f / 7);
  EXPECT_FLOAT_EQ(v.z, 6.0f / 7);
  EXPECT_EQ(Vec3(0, 0, 0).getNormalized(), Vec3::ZERO);
  EXPECT_EQ(Vec3(1e-38f, 0, 0).getNormalized(), Vec3(1e-38f, 0, 0));

  Vec3 c(5, -5, 0.5f);
  c.clamp(Vec3(0, 0, 0), Vec3(1, 1, 1));
  EXPECT_EQ(c, Vec3(1, 0, 0.5f));
  Vec3 dst;
  // The bounds are crossed: 0 is raised to 2 and then cut to 1, so the maximum wins.
  Vec3::clamp(Vec3(0, 0, 0), Vec3(2, 2, 2), Vec3(1, 1, 1), &dst);
  EXPECT_EQ(dst, Vec3(1, 1, 1));
}

TEST(Vec3Test, Angle) {
  EXPECT_FLOAT_EQ(Vec3::angle(Vec3::UNIT_X, Vec3::UNIT_Y), kPi / 2);
  EXPECT_FLOAT_EQ(Vec3::angle(Vec3::UNIT_X, Vec3(-3, 0, 0)), kPi);
  EXPECT_EQ(Vec3::angle(Vec3::UNIT_Z, Vec3::UNIT_Z), 1e-37f);
  // The dot product is 1 and both lengths are the square root of 2, so the cosine is 1/2.
  EXPECT_FLOAT_EQ(Vec3::angle(Vec3(1, 1, 0), Vec3(0, 1, 1)), kPi / 3);
}

// The expectations fit a share of elapsed / (elapsed + response): 0.5 / (0.5 + 1.5) is a quarter,
// and a response of 0 gives the whole way.
TEST(Vec3Test, SmoothMovesPartOfTheWay) {
  struct Case {
    float elapsed, response;
    Vec3 expected;
  };
  const Vec3 target(4, 8, -4);
  const Case cases[] = {
      {0.5f, 1.5f, {1, 2, -1}},  // a quarter of the way
      {0.0f, 1.5f, {0, 0, 0}},   // no time: nothing
      {-1.0f, 1.5f, {0, 0, 0}},
      {0.25f, 0.0f, {4, 8, -4}},  // no response time: lands on the target
  };
  for (const Case& c : cases) {
    Vec3 v;
    v.smooth(target, c.elapsed, c.response);
    EXPECT_EQ(v, c.expected);
  }
}

}  // namespace
}  // namespace engine
