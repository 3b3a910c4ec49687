/*
 * Checks four-component vectors: construction, colours, exact tests for zero and one, arithmetic,
 * negation, normalising, clamping and angles. Inputs are mostly small whole numbers, so many
 * results can be compared without a tolerance. The tests are independent of each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/math/Vec4.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Vec4Test, ConstructionAndSet) {
  const float array[] = {1, 2, 3, 4};
  EXPECT_EQ(Vec4(array), Vec4(1, 2, 3, 4));
  EXPECT_EQ(Vec4(), Vec4::ZERO);
  // The two-point form gives the second minus the first, and set with two vectors does the same.
  EXPECT_EQ(Vec4(Vec4(1, 1, 1, 1), Vec4(2, 3, 4, 5)), Vec4(1, 2, 3, 4));
  Vec4 v;
  v.set(array);
  EXPECT_EQ(v, Vec4(1, 2, 3, 4));
  v.set(Vec4(0, 0, 0, 1), Vec4(1, 1, 1, 1));
  EXPECT_EQ(v, Vec4(1, 1, 1, 0));
  v.set(5, 6, 7, 8);
  EXPECT_EQ(v, Vec4(5, 6, 7, 8));
  v.set(Vec4::UNIT_Y);
  EXPECT_EQ(v, Vec4(0, 1, 0, 0));
  // Aligned SIMD loads of four floats need an address that is a multiple of 16.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&v) % 16, 0u);
}

// Red is in the top byte and alpha in the lowest. Vec3::fromColor ignores the top byte, so the
// same number means different colours to the two.
TEST(Vec4Test, FromColorReadsRGBAFromTheTop) {
  EXPECT_EQ(Vec4::fromColor(0xFF000080u), Vec4(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(Vec4::fromColor(0x00FF00FFu), Vec4(0, 1, 0, 1));
}

TEST(Vec4Test, ZeroAndOneAreExact) {
  EXPECT_TRUE(Vec4::ZERO.isZero());
  EXPECT_TRUE(Vec4(-0.0f, 0, 0, 0).isZero());
  EXPECT_FALSE(Vec4(0, 0, 0, 1e-30f).isZero());
  EXPECT_TRUE(Vec4::ONE.isOne());
  // This is the largest float below 1, so a tolerance of even one step would let it through.
  EXPECT_FALSE(Vec4(1, 1, 1, 0.99999994f).isOne());
}

TEST(Vec4Test, ArithmeticAndMeasures) {
  const Vec4 u(1, 2, 3, 4);
  const Vec4 v(4, 3, 2, 1);
  Vec4 a = u;
  a.add(v);
  EXPECT_EQ(a, Vec4(5, 5, 5, 5));
  a.subtract(u);
  EXPECT_EQ(a, v);
  Vec4 dst;
  Vec4::add(u, v, &dst);
  EXPECT_EQ(dst, Vec4(5, 5, 5, 5));
  Vec4::subtract(u, v, &dst);
  EXPECT_EQ(dst, Vec4(-3, -1, 1, 3));
  EXPECT_FLOAT_EQ(u.dot(v), 20.0f);
  EXPECT_FLOAT_EQ(Vec4::dot(u, v), 20.0f);
  EXPECT_FLOAT_EQ(Vec4(1, 1, 1, 1).length(), 2.0f);
  EXPECT_FLOAT_EQ(u.lengthSquared(), 30.0f);
  EXPECT_FLOAT_EQ(u.distanceSquared(v), 20.0f);
  EXPECT_FLOAT_EQ(Vec4(0, 0, 0, 0).distance(Vec4(1, 1, 1, 1)), 2.0f);

  Vec4 s = u;
  s.scale(-2);
  EXPECT_EQ(s, Vec4(-2, -4, -6, -8));
  EXPECT_EQ(u * 0.5f, Vec4(0.5f, 1, 1.5f, 2));
  EXPECT_EQ(u / 2.0f, Vec4(0.5f, 1, 1.5f, 2));
}

// Since -0.0f == 0.0f, only signbit can see the difference. A negate written as 0 - x would give
// +0 and fail.
TEST(Vec4Test, NegateOfZeroGivesNegativeZeros) {
  Vec4 v;
  v.negate();
  for (float c : {v.x, v.y, v.z, v.w}) {
    EXPECT_EQ(c, 0.0f);
    EXPECT_TRUE(std::signbit(c));
  }
}

TEST(Vec4Test, NormalizeAndClamp) {
  Vec4 v(1, 1, 1, 1);
  v.normalize();
  EXPECT_EQ(v, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Vec4::ZERO.getNormalized(), Vec4::ZERO);
  Vec4 c(-1, 2, 0.5f, 9);
  c.clamp(Vec4::ZERO, Vec4::ONE);
  EXPECT_EQ(c, Vec4(0, 1, 0.5f, 1));
  Vec4 dst;
  Vec4::clamp(Vec4::ZERO, Vec4(2, 2, 2, 2), Vec4::ONE, &dst);
  EXPECT_EQ(dst, Vec4::ONE);
}

TEST(Vec4Test, AngleOfQuaternionLikeVectors) {
  EXPECT_EQ(Vec4::angle(Vec4::UNIT_W, Vec4::UNIT_W), 1e-37f);
  EXPECT_FLOAT_EQ(Vec4::angle(Vec4::UNIT_W, Vec4::UNIT_X), kPi / 2);
  EXPECT_FLOAT_EQ(Vec4::angle(Vec4::UNIT_X, -Vec4::UNIT_X), kPi);
}

}  // namespace
}  // namespace engine
