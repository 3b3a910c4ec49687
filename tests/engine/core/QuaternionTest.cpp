/*
 * Checks Quaternion against hand-worked values, matrices and a slower reference interpolation. The
 * tests go from construction and conversion through inverse, product and normalisation to lerp,
 * slerp and squad. sameBits is used where a value must come through untouched, and expectNear with
 * a tolerance where rounding is allowed. Components are ordered x, y, z, w, and a rotation by an
 * angle stores the sine and cosine of half of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "MathExpect.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using testing::expectNear;
using testing::sameBits;

constexpr float kPi = std::numbers::pi_v<float>;

// Negating all four components gives the same orientation, but the other end for interpolation.
Quaternion negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(QuaternionTest, ConstructionAndSharedConstants) {
  EXPECT_TRUE(Quaternion().isIdentity());
  EXPECT_TRUE(Quaternion::identity().isIdentity());
  EXPECT_TRUE(Quaternion::zero().isZero());
  // Equal addresses show that one shared object is returned, not a fresh copy.
  EXPECT_EQ(&Quaternion::identity(), &Quaternion::identity());
  // Minus zero compares equal to zero and so passes. There is no tolerance, though: 0.9999999f,
  // just below 1, is not an identity.
  EXPECT_TRUE(Quaternion(-0.0f, 0, -0.0f, 1).isIdentity());
  EXPECT_TRUE(Quaternion(-0.0f, 0, 0, -0.0f).isZero());
  EXPECT_FALSE(Quaternion(0, 0, 0, 0.9999999f).isIdentity());

  const float array[] = {1, 2, 3, 4};
  EXPECT_TRUE(sameBits(Quaternion(array), Quaternion(1, 2, 3, 4)));
  Quaternion q;
  q.set(array);
  EXPECT_TRUE(sameBits(q, Quaternion(1, 2, 3, 4)));
  q.setIdentity();
  EXPECT_TRUE(q.isIdentity());
  q.set(Quaternion(5, 6, 7, 8));
  EXPECT_TRUE(sameBits(q, Quaternion(5, 6, 7, 8)));
}

TEST(QuaternionTest, FromAxisAngleNormalisesTheAxis) {
  // Half of the angle 0.7. The axis below has length 5, which would make z five times too large if
  // it were not normalised.
  const float s = std::sin(0.35f);
  const float c = std::cos(0.35f);
  const Quaternion expected(0, 0, s, c);
  Quaternion q;
  Quaternion::createFromAxisAngle(Vec3(0, 0, 5), 0.7f, &q);
  expectNear(q, expected, 1e-7f);
  expectNear(Quaternion(Vec3(0, 0, 5), 0.7f), expected, 1e-7f);
  Quaternion viaSet;
  viaSet.set(Vec3(0, 0, 5), 0.7f);
  expectNear(viaSet, expected, 1e-7f);
}

TEST(QuaternionTest, FromADegenerateMatrix) {
  Mat4 flat;
  // A scale of 0 flattens the x axis, so no rotation can be read back from the matrix.
  Mat4::createScale(0, 1, 1, &flat);
  // A fresh quaternion falls back to the identity; existing ones keep their value.
  EXPECT_TRUE(Quaternion(flat).isIdentity());
  Quaternion kept(1, 2, 3, 4);
  kept.set(flat);
  EXPECT_TRUE(sameBits(kept, Quaternion(1, 2, 3, 4)));
  Quaternion::createFromRotationMatrix(flat, &kept);
  EXPECT_TRUE(sameBits(kept, Quaternion(1, 2, 3, 4)));

  Mat4 turn;
  Mat4::createRotationZ(0.7f, &turn);
  // The object that kept its value twice does change now, so it was the flat matrix that held it
  // back.
  Quaternion::createFromRotationMatrix(turn, &kept);
  expectNear(kept, Quaternion(Vec3::UNIT_Z, 0.7f), 1e-6f);
}

TEST(QuaternionTest, ConjugateAndInverse) {
  Quaternion q(1, 2, 3, 4);
  q.conjugate();
  EXPECT_TRUE(sameBits(q, Quaternion(-1, -2, -3, 4)));
  EXPECT_TRUE(sameBits(Quaternion(1, 2, 3, 4).getConjugated(), Quaternion(-1, -2, -3, 4)));

  struct Case {
    Quaternion q;
    bool ok;
    Quaternion expected;
  };
  // The inverse is the conjugate divided by the squared length. For (1, 2, 3, 4) that is 1 + 4 + 9
  // + 16 = 30; for the four halves it is 1, which leaves the plain conjugate. The first two are
  // too short to invert, return false and stay unchanged.
  const Case cases[] = {
      {{0, 0, 0, 0}, false, {0, 0, 0, 0}},
      {{1e-4f, 0, 0, 0}, false, {1e-4f, 0, 0, 0}},  // squared length below 1e-6
      {{0.5f, 0.5f, 0.5f, 0.5f}, true, {-0.5f, -0.5f, -0.5f, 0.5f}},
      {{1, 2, 3, 4}, true, {-1.0f / 30, -2.0f / 30, -3.0f / 30, 4.0f / 30}},
  };
  for (const Case& c : cases) {
    Quaternion inverse = c.q;
    EXPECT_EQ(inverse.inverse(), c.ok);
    expectNear(inverse, c.expected, 1e-7f);
    expectNear(c.q.getInversed(), c.expected, 1e-7f);
  }
  // A quaternion times its inverse is the identity.
  const Quaternion a(1, 2, 3, 4);
  expectNear(a * a.getInversed(), Quaternion::identity(), 1e-6f);
}

TEST(QuaternionTest, HamiltonProductKeepsThisOnTheLeft) {
  const Quaternion i(1, 0, 0, 0);
  const Quaternion j(0, 1, 0, 0);
  const Quaternion k(0, 0, 1, 0);
  struct Case {
    Quaternion a, b, product;
  };
  // The unit products pin the sign and the order, as i * j is k but j * i is -k. In the last case
  // x is 4 * 5 + 1 * 8 + 2 * 7 - 3 * 6 = 24, and w is 32 - 5 - 12 - 21 = -6.
  const Case cases[] = {
      {i, j, k}, {j, i, negated(k)},    {j, k, i},
      {k, i, j}, {i, i, {0, 0, 0, -1}}, {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
  };
  for (const Case& c : cases) {
    Quaternion dst;
    Quaternion::multiply(c.a, c.b, &dst);
    expectNear(dst, c.product, 0);
    // The in-place form overwrites its left operand, so it works on a copy and c.a stays usable
    // for the operator below.
    Quaternion inPlace = c.a;
    inPlace.multiply(c.b);
    expectNear(inPlace, c.product, 0);
    expectNear(c.a * c.b, c.product, 0);
  }
  // Composing rotations: this * q turns by q first, matching Mat4 composition.
  const Quaternion rx(Vec3::UNIT_X, kPi / 2);
  const Quaternion rz(Vec3::UNIT_Z, kPi / 2);
  Mat4 fromProduct;
  Mat4::createRotation(rx * rz, &fromProduct);
  Mat4 fromMatrices;
  Mat4::createRotation(rx, &fromMatrices);
  // Adds rz on the right of the matrix, the same side it has in the product rx * rz.
  fromMatrices.rotate(rz);
  for (int e = 0; e < 16; ++e) EXPECT_NEAR(fromProduct.m[e], fromMatrices.m[e], 1e-6f) << e;
}

TEST(QuaternionTest, Normalize) {
  // Too short to give a direction, so normalize leaves it as it is instead of dividing by almost
  // nothing.
  Quaternion tiny(1e-7f, 0, 0, 0);
  tiny.normalize();
  EXPECT_TRUE(sameBits(tiny, Quaternion(1e-7f, 0, 0, 0)));
  Quaternion q(0, 0, 3, 4);
  q.normalize();
  expectNear(q, Quaternion(0, 0, 0.6f, 0.8f), 1e-7f);
  const Quaternion unit(0, 1, 0, 0);
  // A quaternion that is already of unit length comes back bit for bit, with no rounding from a
  // needless division.
  EXPECT_TRUE(sameBits(unit.getNormalized(), unit));
  EXPECT_TRUE(sameBits(Quaternion(0, 0, 3, 4).getNormalized(), q));
}

TEST(QuaternionTest, ToAxisAngleWorksOnANormalisedCopy) {
  // Twice the unit quaternion for 0.7 about (1, 2, 3), rounded to four digits: w is 2 * cos(0.35),
  // about 1.8787. The rounding is why the tolerances here are wider than for the exact one below.
  const Quaternion q(0.1833f, 0.3666f, 0.5499f, 1.8787f);
  Vec3 axis;
  EXPECT_NEAR(q.toAxisAngle(&axis), 0.7f, 1e-3f);
  const float n = std::sqrt(14.0f);
  EXPECT_NEAR(axis.x, 1 / n, 1e-4f);
  EXPECT_NEAR(axis.y, 2 / n, 1e-4f);
  EXPECT_NEAR(axis.z, 3 / n, 1e-4f);
  EXPECT_TRUE(sameBits(q, Quaternion(0.1833f, 0.3666f, 0.5499f, 1.8787f)));

  const Quaternion exact(Vec3(1, 2, 3), 0.7f);
  EXPECT_NEAR(exact.toAxisAngle(&axis), 0.7f, 1e-6f);
}

TEST(QuaternionTest, InterpolationEndPointsAreExact) {
  const Quaternion a(Vec3(1, 0, 1), 0.3f);
  // Far from unit length, so any normalising or blending at an end point would change its bits.
  const Quaternion b(5, -6, 7, 0.5f);
  for (auto interpolate : {&Quaternion::lerp, &Quaternion::slerp}) {
    Quaternion dst;
    interpolate(a, b, 0, &dst);
    EXPECT_TRUE(sameBits(dst, a));
    interpolate(a, b, 1, &dst);
    EXPECT_TRUE(sameBits(dst, b));
  }
}

TEST(QuaternionTest, LerpIsNotNormalised) {
  Quaternion dst;
  Quaternion::lerp(Quaternion(1, 2, 3, 4), Quaternion(5, -6, 7, 0.5f), 0.25f, &dst);
  // Each component is blended on its own, for example x = 1 + 0.25 * (5 - 1) = 2 and w = 4 + 0.25
  // * (0.5 - 4) = 3.125.
  expectNear(dst, Quaternion(2, 0, 4, 3.125f), 1e-6f);
}

// Exact spherical interpolation along the shorter arc, in double precision.
// Like the fast form, it turns to the shorter arc by negating q1.
Quaternion referenceSlerp(Quaternion a, const Quaternion& b, double t) {
  double c = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  if (c < 0) {
    a = negated(a);
    c = -c;
  }
  // Rounding can lift the cosine a little above 1, where acos would give NaN.
  const double omega = std::acos(std::min(c, 1.0));
  const double s = std::sin(omega);
  // For almost equal inputs the sine nears 0, so the weights fall back to the linear ones instead
  // of dividing by it.
  const double r1 = s < 1e-12 ? 1 - t : std::sin((1 - t) * omega) / s;
  const double r2 = s < 1e-12 ? t : std::sin(t * omega) / s;
  return {float(a.x * r1 + b.x * r2), float(a.y * r1 + b.y * r2), float(a.z * r1 + b.z * r2),
          float(a.w * r1 + b.w * r2)};
}

TEST(QuaternionTest, SlerpFollowsTheShorterArc) {
  const Quaternion from = Quaternion::identity();
  const Quaternion to(Vec3::UNIT_Z, 1.0f);
  Quaternion half;
  Quaternion::slerp(from, to, 0.5f, &half);
  // Halfway to 1 radian is 0.5, and half of that goes into the quaternion: sin(0.25) = 0.2474 and
  // cos(0.25) = 0.9689.
  expectNear(half, Quaternion(0, 0, 0.2474f, 0.9689f), 1e-4f);

  // Towards the negated target (the same orientation) it gives the negated result.
  Quaternion towardsNegated;
  Quaternion::slerp(from, negated(to), 0.5f, &towardsNegated);
  // The cosine between the inputs is negative here, so the start is negated, and the result moves
  // from -from to -to.
  expectNear(towardsNegated, negated(half), 1e-6f);
}

TEST(QuaternionTest, SlerpOfEqualInputsIsExact) {
  const Quaternion a(Vec3(1, 0, 1), 0.3f);
  Quaternion dst;
  // At 0.37 the two weights could easily add up to a value one bit off; equal inputs have to come
  // back exactly.
  Quaternion::slerp(a, a, 0.37f, &dst);
  EXPECT_TRUE(sameBits(dst, a));
}

TEST(QuaternionTest, SlerpStaysWithinMillionthsOfTheExactCurve) {
  const Quaternion pairs[][2] = {
      {Quaternion::identity(), Quaternion(Vec3::UNIT_Z, 1.0f)},
      {Quaternion(Vec3(1, 2, 3), 0.7f), Quaternion(Vec3(-2, 1, 0.5f), 2.5f)},
      {Quaternion(Vec3::UNIT_X, 0.1f), Quaternion(Vec3::UNIT_Y, 3.0f)},
      {Quaternion(Vec3(1, 1, 1), 1.0f), Quaternion(Vec3(1, 1, 1), 5.5f)},  // cosine below zero
  };
  for (const auto& pair : pairs) {
    // The parameters lie on both sides of one half, so that both parts of the curve are compared.
    for (float t : {0.1f, 0.25f, 0.5f, 0.6f, 0.9f}) {
      Quaternion fast;
      Quaternion::slerp(pair[0], pair[1], t, &fast);
      expectNear(fast, referenceSlerp(pair[0], pair[1], t), 5e-6f);
    }
  }
}

TEST(QuaternionTest, SquadInterpolatesWithoutFlipping) {
  const Quaternion from = Quaternion::identity();
  const Quaternion to(Vec3::UNIT_Z, 1.0f);
  Quaternion dst;
  // With the control points on the ends, squad follows the exact interpolation.
  Quaternion::squad(from, to, from, to, 0.5f, &dst);
  expectNear(dst, Quaternion(0, 0, std::sin(0.25f), std::cos(0.25f)), 1e-4f);
  // It does not flip the target, so towards the negated target it takes the long arc.
  Quaternion::squad(from, negated(to), from, negated(to), 0.5f, &dst);
  // Unflipped, the ends are pi - 0.5 = 2.6416 apart. Half of that is 1.3208, whose sine 0.9689
  // goes into z with a minus and whose cosine 0.2474 goes into w.
  expectNear(dst, Quaternion(0, 0, -0.9689f, 0.2474f), 1e-3f);

  const Quaternion s1(Vec3::UNIT_X, 0.2f);
  const Quaternion s2(Vec3::UNIT_Y, 0.4f);
  // The control points bend only the path between the ends: at 0 and 1 they must have no effect,
  // although they turn about other axes.
  Quaternion::squad(from, to, s1, s2, 0, &dst);
  expectNear(dst, from, 1e-6f);
  Quaternion::squad(from, to, s1, s2, 1, &dst);
  expectNear(dst, to, 1e-6f);
}

}  // namespace
}  // namespace engine
