/*
 * Checks two-component vectors: arithmetic, normalising, clamping, comparisons, angles, rotation
 * and the tests on lines and segments. Where a member and a static or copying form exist side by
 * side, the tests often run both on the same input to hold them to one result. The line tests are
 * parameterised: one body runs all the line predicates on four points and compares them with one
 * LineCase. Outputs are filled with sentinel values first, which shows whether a call wrote to
 * them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include "MathExpect.h"
#include "engine/math/Vec2.h"

namespace engine {
namespace {

using testing::sameBits;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Vec2Test, ArithmeticAndMeasures) {
  const Vec2 u(3, 4);
  const Vec2 v(-1, 2);
  EXPECT_EQ(u + v, Vec2(2, 6));
  EXPECT_EQ(u - v, Vec2(4, 2));
  EXPECT_EQ(-u, Vec2(-3, -4));
  EXPECT_EQ(u * 2.0f, Vec2(6, 8));
  EXPECT_EQ(2.0f * u, Vec2(6, 8));
  EXPECT_EQ(u / 2.0f, Vec2(1.5f, 2));
  // Runs through (3, 4), (2, 6), (1, 5), (3, 15) and (1.5, 7.5). Each step is exact in float, so
  // plain equality will do.
  Vec2 w = u;
  w += v;
  w -= Vec2(1, 1);
  w *= 3.0f;
  w /= 2.0f;
  EXPECT_EQ(w, Vec2(1.5f, 7.5f));

  Vec2 dst;
  Vec2::add(u, v, &dst);
  EXPECT_EQ(dst, Vec2(2, 6));
  Vec2::subtract(u, v, &dst);
  EXPECT_EQ(dst, Vec2(4, 2));
  EXPECT_FLOAT_EQ(Vec2::dot(u, v), 5.0f);
  EXPECT_FLOAT_EQ(u.length(), 5.0f);
  EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5.0f);

  const float array[] = {7.0f, -8.0f};
  Vec2 fromArray;
  fromArray.set(array);
  EXPECT_EQ(fromArray, Vec2(7, -8));
}

TEST(Vec2Test, NormalizeFollowsTheCutOffs) {
  struct Case {
    Vec2 input;
    Vec2 expected;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},            // zero stays zero
      {{3, 4}, {0.6f, 0.8f}},      // ordinary
      {{1e-38f, 0}, {1e-38f, 0}},  // below the length cut-off: unchanged
      {{0, -2}, {0, -1}},
  };
  for (const Case& c : cases) {
    Vec2 v = c.input;
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    // Must match normalize bit for bit, so both forms need the same rounding and the same
    // cut-offs.
    const Vec2 copy = c.input.getNormalized();
    EXPECT_TRUE(sameBits(copy, v));
  }
  // A vector of length exactly 1 keeps its bits.
  Vec2 unit(1, 0);
  unit.normalize();
  EXPECT_TRUE(sameBits(unit, Vec2(1, 0)));
  // The copying form leaves the vector alone.
  const Vec2 original(3, 4);
  (void)original.getNormalized();
  EXPECT_EQ(original, Vec2(3, 4));
}

TEST(Vec2Test, ClampAppliesMinimumThenMaximum) {
  struct Case {
    Vec2 v, min, max, expected;
  };
  const Case cases[] = {
      {{5, -5}, {0, 0}, {1, 1}, {1, 0}},
      {{0.5f, 0.25f}, {0, 0}, {1, 1}, {0.5f, 0.25f}},
      {{5, -5}, {2, 2}, {1, 1}, {1, 1}},  // crossed bounds: the maximum wins
      {{0, 0}, {2, 2}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    // Both forms get the same row. For (5, -5) with minimum 2 and maximum 1, the minimum lifts y
    // to 2 and the maximum then brings both components down to 1.
    Vec2 member = c.v;
    member.clamp(c.min, c.max);
    EXPECT_EQ(member, c.expected);
    Vec2 dst;
    Vec2::clamp(c.v, c.min, c.max, &dst);
    EXPECT_EQ(dst, c.expected);
  }
}

TEST(Vec2Test, ApproximateComparisons) {
  const Vec2 base(1.0f, 2.0f);
  // equals is strict against FLT_EPSILON.
  EXPECT_FALSE(Vec2(0, 0).equals(Vec2(FLT_EPSILON, 0)));
  EXPECT_FALSE(Vec2(0, 0).equals(Vec2(0, -FLT_EPSILON)));
  // The two components differ with opposite signs, so it is the size of a difference that counts.
  EXPECT_TRUE(Vec2(0, 0).equals(Vec2(FLT_EPSILON / 2, -FLT_EPSILON / 2)));
  EXPECT_TRUE(base.equals(base));
  // fuzzyEquals is inclusive of the tolerance.
  EXPECT_TRUE(Vec2(0, 0).fuzzyEquals(Vec2(0.5f, -0.5f), 0.5f));
  EXPECT_FALSE(Vec2(0, 0).fuzzyEquals(Vec2(0.5f, 0.75f), 0.5f));
  EXPECT_TRUE(base.fuzzyEquals(Vec2(1.25f, 1.75f), 0.25f));
  // x is exactly on the tolerance and passes, but y is off by 0.5; one component is enough to
  // fail.
  EXPECT_FALSE(base.fuzzyEquals(Vec2(1.25f, 2.5f), 0.25f));
}

TEST(Vec2Test, Angles) {
  // Two zero vectors: atan2(1e-37, 0).
  EXPECT_FLOAT_EQ(Vec2::angle(Vec2(0, 0), Vec2(0, 0)), kPi / 2);
  // The bias keeps the angle of a vector with itself just above 0.
  EXPECT_EQ(Vec2::angle(Vec2(1, 0), Vec2(1, 0)), 1e-37f);
  // angle has no sign while getAngle has one: from (1, 0) to (0, -1), this gives pi/2 and getAngle
  // below gives -pi/2.
  EXPECT_FLOAT_EQ(Vec2::angle(Vec2(1, 0), Vec2(0, -1)), kPi / 2);
  EXPECT_FLOAT_EQ(Vec2::angle(Vec2(1, 0), Vec2(-2, 0)), kPi);

  EXPECT_FLOAT_EQ(Vec2(1, 0).getAngle(Vec2(0, -1)), -kPi / 2);
  EXPECT_FLOAT_EQ(Vec2(1, 0).getAngle(Vec2(0, 3)), kPi / 2);
  // Such a small deviation is reported as exactly 0, not as 1e-8, hence the exact comparison.
  EXPECT_EQ(Vec2(1, 0).getAngle(Vec2(1, 1e-8f)), 0.0f);
  // Lengths do not matter: both sides are normalised.
  EXPECT_FLOAT_EQ(Vec2(10, 0).getAngle(Vec2(0.5f, 0.5f)), kPi / 4);
}

TEST(Vec2Test, RotationAboutOriginAndPivot) {
  Vec2 aboutOrigin(2, 1);
  // A quarter turn counter-clockwise takes (x, y) to (-y, x), so (2, 1) becomes (-1, 2). The
  // tolerance is needed because the float kPi / 2 is not exactly a right angle.
  aboutOrigin.rotate(Vec2::ZERO, kPi / 2);
  EXPECT_NEAR(aboutOrigin.x, -1.0f, 1e-6f);
  EXPECT_NEAR(aboutOrigin.y, 2.0f, 1e-6f);

  // The same relative position about another point gives the same offset.
  const Vec2 pivot(10, -3);
  Vec2 aboutPivot = pivot + Vec2(2, 1);
  aboutPivot.rotate(pivot, kPi / 2);
  // The tolerance is wider than above, since adding the pivot and taking it off again costs low
  // bits.
  EXPECT_NEAR(aboutPivot.x - pivot.x, aboutOrigin.x, 1e-5f);
  EXPECT_NEAR(aboutPivot.y - pivot.y, aboutOrigin.y, 1e-5f);

  const Vec2 point = pivot + Vec2(2, 1);
  // Returns the turned point and must leave the original alone, unlike rotate.
  const Vec2 rotated = point.rotateByAngle(pivot, kPi / 2);
  EXPECT_NEAR(rotated.x, aboutPivot.x, 1e-5f);
  EXPECT_NEAR(rotated.y, aboutPivot.y, 1e-5f);
  EXPECT_EQ(point, pivot + Vec2(2, 1));
}

struct LineCase {
  // Becomes part of the test's name, so it has to be unique and free of spaces and punctuation.
  const char* name;
  Vec2 A, B, C, D;
  bool lineIntersect;
  // Positions along A-B and C-D as fractions: the crossing is A + S * (B - A). In
  // CrossOutsideSegment S = 2 gives (2, 0), which is past B, so the lines cross and the segments
  // do not.
  float S, T;
  // False for lines that coincide; those set lineOverlap instead. A zero-length segment sets
  // neither.
  bool parallel;
  bool lineOverlap;
  // End points count, as with S = 1 and T = 0 in MeetAtEndPoint. Collinear segments give false
  // even where they overlap; isSegmentOverlap answers that question.
  bool segmentIntersect;
  // Is (0, 0) when there is no single crossing, so only isLineIntersect can tell that from a
  // crossing at the origin.
  Vec2 intersectPoint;
};

class Vec2LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(Vec2LineTest, LineAndSegmentTests) {
  const LineCase& c = GetParam();
  // No row expects -99, so finding it afterwards shows that a false answer left the outputs alone.
  float S = -99.0f;
  float T = -99.0f;
  EXPECT_EQ(Vec2::isLineIntersect(c.A, c.B, c.C, c.D, &S, &T), c.lineIntersect);
  if (c.lineIntersect) {
    EXPECT_FLOAT_EQ(S, c.S);
    EXPECT_FLOAT_EQ(T, c.T);
  } else {
    EXPECT_EQ(S, -99.0f);
    EXPECT_EQ(T, -99.0f);
  }
  // Outputs are optional.
  EXPECT_EQ(Vec2::isLineIntersect(c.A, c.B, c.C, c.D), c.lineIntersect);
  EXPECT_EQ(Vec2::isLineParallel(c.A, c.B, c.C, c.D), c.parallel);
  EXPECT_EQ(Vec2::isLineOverlap(c.A, c.B, c.C, c.D), c.lineOverlap);
  EXPECT_EQ(Vec2::isSegmentIntersect(c.A, c.B, c.C, c.D), c.segmentIntersect);
  const Vec2 p = Vec2::getIntersectPoint(c.A, c.B, c.C, c.D);
  EXPECT_FLOAT_EQ(p.x, c.intersectPoint.x);
  EXPECT_FLOAT_EQ(p.y, c.intersectPoint.y);
}

// In both degenerate rows the point (1, 1) lies on the other line, and the answer is still false
// throughout.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vec2LineTest,
    ::testing::Values(
        LineCase{"Crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f, false, false, true, {1, 1}},
        LineCase{
            "MeetAtEndPoint", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, 1.0f, 0.0f, false, false, true, {1, 0}},
        LineCase{"CrossOutsideSegment",
                 {0, 0},
                 {1, 0},
                 {2, -1},
                 {2, 1},
                 true,
                 2.0f,
                 0.5f,
                 false,
                 false,
                 false,
                 {2, 0}},
        LineCase{"Parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, 0, 0, true, false, false, {0, 0}},
        LineCase{
            "CollinearOverlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, 0, 0, false, true, false, {0, 0}},
        LineCase{"CollinearApart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false, 0, 0, false, true, false, {0, 0}},
        LineCase{"FirstDegenerate", {1, 1}, {1, 1}, {0, 2}, {2, 0}, false, 0, 0, false, false, false, {0, 0}},
        LineCase{
            "SecondDegenerate", {0, 0}, {2, 2}, {1, 1}, {1, 1}, false, 0, 0, false, false, false, {0, 0}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(Vec2Test, SegmentOverlapReturnsTheSharedPiece) {
  struct Case {
    Vec2 A, B, C, D;
    bool overlap;
    // The shared piece comes back with its lower end first, whichever way the inputs run.
    Vec2 S, E;
  };
  const Case cases[] = {
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, {1, 0}, {2, 0}},
      {{2, 0}, {0, 0}, {3, 0}, {1, 0}, true, {1, 0}, {2, 0}},  // ends in either order
      {{0, 0}, {4, 0}, {1, 0}, {2, 0}, true, {1, 0}, {2, 0}},  // second inside first
      {{1, 1}, {3, 3}, {0, 0}, {2, 2}, true, {1, 1}, {2, 2}},  // diagonal
      {{0, 0}, {1, 0}, {1, 0}, {2, 0}, true, {1, 0}, {1, 0}},  // touch at one point
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, {}, {}},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}, {}},  // parallel, not the same line
  };
  for (const Case& c : cases) {
    Vec2 S(-9, -9);
    Vec2 E(-9, -9);
    EXPECT_EQ(Vec2::isSegmentOverlap(c.A, c.B, c.C, c.D, &S, &E), c.overlap);
    if (c.overlap) {
      EXPECT_EQ(S, c.S);
      EXPECT_EQ(E, c.E);
    } else {
      EXPECT_EQ(S, Vec2(-9, -9));
    }
    // Without outputs the answer is the same and nothing is written.
    EXPECT_EQ(Vec2::isSegmentOverlap(c.A, c.B, c.C, c.D), c.overlap);
  }
}

// The axes are handled one after the other: x is stored in both outputs before y fails, so y keeps
// its -9. The outputs mean something only when the answer is true.
TEST(Vec2Test, SegmentOverlapWritesXWhenOnlyYFails) {
  // Vertical collinear segments: the x intervals overlap (both at x = 0), the y ones do not.
  Vec2 S(-9, -9);
  Vec2 E(-9, -9);
  EXPECT_FALSE(Vec2::isSegmentOverlap(Vec2(0, 0), Vec2(0, 1), Vec2(0, 2), Vec2(0, 3), &S, &E));
  EXPECT_EQ(S, Vec2(0, -9));
  EXPECT_EQ(E, Vec2(0, -9));
}

}  // namespace
}  // namespace engine
