#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MathExpect.h"
#include "engine/math/AffineTransform.h"

namespace engine {
namespace {

using testing::expectNear;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(AffineTransformTest, MakeAndIdentity) {
  const AffineTransform t = AffineTransformMake(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(t.a, 1);
  EXPECT_EQ(t.b, 2);
  EXPECT_EQ(t.c, 3);
  EXPECT_EQ(t.d, 4);
  EXPECT_EQ(t.tx, 5);
  EXPECT_EQ(t.ty, 6);
  EXPECT_TRUE(AffineTransformEquals(AffineTransformMakeIdentity(), AffineTransformMake(1, 0, 0, 1, 0, 0)));
  EXPECT_FALSE(AffineTransformEquals(AffineTransform::IDENTITY, AffineTransformMake(1, 0, 0, 1, 0, 1e-30f)));
}

TEST(AffineTransformTest, PointAndSize) {
  const AffineTransform t = AffineTransformMake(2, 1, -1, 3, 10, 20);
  // (a*x + c*y + tx, b*x + d*y + ty)
  EXPECT_EQ(PointApplyAffineTransform(Vec2(1, 2), t), Vec2(10, 27));
  // The size ignores the translation.
  EXPECT_EQ(SizeApplyAffineTransform(Size(1, 2), t), Size(0, 7));
}

TEST(AffineTransformTest, SumsAreRoundedOnceFromDoublePrecision) {
  // In float, 1e8 + 1 rounds back to 1e8 before the translation cancels it.
  const AffineTransform t = AffineTransformMake(1, 1, 1, 1, -1e8f, -1e8f);
  EXPECT_EQ(PointApplyAffineTransform(Vec2(1e8f, 1), t), Vec2(1, 1));
  const AffineTransform noTranslation = AffineTransformMake(1, 0, 1, -1, 0, 0);
  EXPECT_EQ(SizeApplyAffineTransform(Size(1e8f, 1), noTranslation).width, 100000001.0f);
}

TEST(AffineTransformTest, TranslateScaleRotateApplyBeforeTheTransform) {
  const AffineTransform base = AffineTransformMake(2, 0.5f, -1, 3, 10, 20);
  const Vec2 p(1.5f, -2);
  struct Case {
    const char* name;
    AffineTransform combined;
    Vec2 pointFirstChanged;
  };
  const float s = std::sin(0.3f);
  const float k = std::cos(0.3f);
  const Case cases[] = {
      {"translate", AffineTransformTranslate(base, 4, -5), p + Vec2(4, -5)},
      {"scale", AffineTransformScale(base, 2, -3), Vec2(p.x * 2, p.y * -3)},
      {"rotate", AffineTransformRotate(base, 0.3f), Vec2(p.x * k - p.y * s, p.x * s + p.y * k)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(PointApplyAffineTransform(p, c.combined),
               PointApplyAffineTransform(c.pointFirstChanged, base));
  }
}

TEST(AffineTransformTest, RotationIsCounterClockwise) {
  const AffineTransform r = AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2);
  expectNear(PointApplyAffineTransform(Vec2(1, 0), r), Vec2(0, 1));
}

TEST(AffineTransformTest, ConcatAppliesTheFirstTransformFirst) {
  const AffineTransform translation = AffineTransformMake(1, 0, 0, 1, 10, 0);
  const AffineTransform rotation = AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2);
  const AffineTransform both = AffineTransformConcat(translation, rotation);
  expectNear(PointApplyAffineTransform(Vec2(0, 0), both), Vec2(0, 10));

  // Concatenation agrees with applying one transform after the other.
  const AffineTransform t1 = AffineTransformMake(1.5f, 0.25f, -0.5f, 2, 3, -4);
  const AffineTransform t2 = AffineTransformMake(0.5f, -1, 2, 0.75f, -6, 7);
  const Vec2 p(2, 5);
  expectNear(PointApplyAffineTransform(p, AffineTransformConcat(t1, t2)),
             PointApplyAffineTransform(PointApplyAffineTransform(p, t1), t2));
}

TEST(AffineTransformTest, Invert) {
  const AffineTransform t = AffineTransformMake(2, 1, -1, 3, 10, 20);
  const AffineTransform inverse = AffineTransformInvert(t);
  const Vec2 points[] = {{0, 0}, {1, 2}, {-7.5f, 3}};
  for (const Vec2& p : points)
    expectNear(PointApplyAffineTransform(PointApplyAffineTransform(p, t), inverse), p);

  // A singular transform yields infinite or NaN fields, without any report.
  const AffineTransform singular = AffineTransformInvert(AffineTransformMake(1, 2, 2, 4, 1, 1));
  EXPECT_FALSE(std::isfinite(singular.a));
  EXPECT_FALSE(std::isfinite(singular.tx));
}

TEST(AffineTransformTest, RectBoundingBoxes) {
  struct Case {
    const char* name;
    AffineTransform t;
    Rect rect;
    Rect expected;
  };
  const Case cases[] = {
      {"identity", AffineTransform::IDENTITY, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"translate and scale", AffineTransformMake(2, 0, 0, 3, 5, 6), {1, 1, 2, 2}, {7, 9, 4, 6}},
      {"quarter turn",
       AffineTransformRotate(AffineTransform::IDENTITY, kPi / 2),
       {0, 0, 2, 1},
       {-1, 0, 1, 2}},
      {"mirror", AffineTransformMake(-1, 0, 0, 1, 0, 0), {1, 0, 2, 1}, {-3, 0, 2, 1}},
      {"eighth turn",
       AffineTransformRotate(AffineTransform::IDENTITY, kPi / 4),
       {0, 0, 1, 1},
       {-std::sqrt(0.5f), 0, 2 * std::sqrt(0.5f), 2 * std::sqrt(0.5f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(RectApplyAffineTransform(c.rect, c.t), c.expected);
    // The same map as a matrix gives the same box.
    Mat4 m;
    CGAffineToGL(c.t, m.m);
    expectNear(RectApplyTransform(c.rect, m), c.expected);
  }
}

TEST(AffineTransformTest, PointApplyTransformDoesNotDivideByW) {
  Mat4 m;
  Mat4::createTranslation(5, 6, 7, &m);
  EXPECT_EQ(PointApplyTransform(Vec2(1, 2), m), Vec2(6, 8));
  // A projective last row is ignored.
  m.m[3] = 2;
  m.m[7] = 3;
  m.m[15] = 4;
  EXPECT_EQ(PointApplyTransform(Vec2(1, 2), m), Vec2(6, 8));
}

TEST(AffineTransformTest, MatrixConversionRoundTrips) {
  const AffineTransform t = AffineTransformMake(1, 2, 3, 4, 5, 6);
  float m[16];
  for (float& f : m) f = 99;
  CGAffineToGL(t, m);
  const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << i;

  AffineTransform back;
  GLToCGAffine(m, &back);
  EXPECT_TRUE(AffineTransformEquals(back, t));

  // The other ten elements are ignored.
  for (int i : {2, 3, 6, 7, 8, 9, 10, 11, 14, 15}) m[i] = 42;
  GLToCGAffine(m, &back);
  EXPECT_TRUE(AffineTransformEquals(back, t));

  // The affine map and its matrix move points alike.
  Mat4 mat;
  CGAffineToGL(AffineTransformMake(0.5f, -2, 1.5f, 3, 7, -8), mat.m);
  const Vec2 p(3, -4);
  expectNear(PointApplyTransform(p, mat),
             PointApplyAffineTransform(p, AffineTransformMake(0.5f, -2, 1.5f, 3, 7, -8)));
}

TEST(AffineTransformTest, TransformConcatIsTheMatrixProduct) {
  Mat4 t1;
  Mat4 t2;
  Mat4::createTranslation(1, 2, 3, &t1);
  Mat4::createRotationZ(0.5f, &t2);
  const Mat4 product = TransformConcat(t1, t2);
  Mat4 expected;
  Mat4::multiply(t1, t2, &expected);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(product.m[i], expected.m[i]);
}

}  // namespace
}  // namespace engine
