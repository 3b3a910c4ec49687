#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "MathExpect.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using testing::expectNear;
using testing::expectSameBits;

constexpr float kPi = std::numbers::pi_v<float>;

Mat4 filled(float value) {
  Mat4 m;
  for (float& f : m.m) f = value;
  return m;
}

Mat4 diagonal(float a, float b, float c, float d) {
  return Mat4(a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, d);
}

// A general matrix with no special structure.
const Mat4 kA(2, -1, 0.5f, 3, 1, 4, -2, 0.25f, 0, 1.5f, 3, -1, 0.5f, 0, 1, 2);
const Mat4 kB(1, 2, 0, -1, 0, 1, 3, 2, -2, 0.5f, 1, 0, 1, 1, 1, 1);

TEST(Mat4Test, SixteenValuesAreTakenRowByRow) {
  const Mat4 m(11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44);
  const float expected[16] = {11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 43, 14, 24, 34, 44};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected[i]) << i;
  Mat4 viaSet;
  viaSet.set(11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44);
  expectSameBits(viaSet, m);

  // An array is already column-major and is copied as it is.
  const Mat4 fromArray(expected);
  expectSameBits(fromArray, m);
  Mat4 viaArraySet;
  viaArraySet.set(expected);
  expectSameBits(viaArraySet, m);
  Mat4 viaMatSet;
  viaMatSet.set(m);
  expectSameBits(viaMatSet, m);
}

TEST(Mat4Test, IdentityZeroAndIsIdentity) {
  expectSameBits(Mat4(), Mat4::IDENTITY);
  Mat4 m = kA;
  m.setIdentity();
  EXPECT_TRUE(m.isIdentity());
  m.setZero();
  expectSameBits(m, Mat4::ZERO);
  EXPECT_FALSE(m.isIdentity());
  // -0 in place of 0 is not the identity, bit for bit.
  Mat4 negativeZero;
  negativeZero.m[4] = -0.0f;
  EXPECT_FALSE(negativeZero.isIdentity());
}

TEST(Mat4Test, ElementwiseOperations) {
  Mat4 sum;
  Mat4::add(kA, kB, &sum);
  Mat4 difference;
  Mat4::subtract(kA, kB, &difference);
  Mat4 scaled;
  Mat4::multiply(kA, 2.0f, &scaled);
  Mat4 plusScalar;
  kA.add(1.5f, &plusScalar);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(sum.m[i], kA.m[i] + kB.m[i]);
    EXPECT_EQ(difference.m[i], kA.m[i] - kB.m[i]);
    EXPECT_EQ(scaled.m[i], kA.m[i] * 2.0f);
    EXPECT_EQ(plusScalar.m[i], kA.m[i] + 1.5f);
  }

  Mat4 inPlace = kA;
  inPlace.add(kB);
  expectSameBits(inPlace, sum);
  inPlace = kA;
  inPlace.subtract(kB);
  expectSameBits(inPlace, difference);
  inPlace = kA;
  inPlace.multiply(2.0f);
  expectSameBits(inPlace, scaled);
  inPlace = kA;
  inPlace.add(1.5f);
  expectSameBits(inPlace, plusScalar);
  Mat4 dst;
  kA.multiply(2.0f, &dst);
  expectSameBits(dst, scaled);

  Mat4 negated = kA;
  negated.negate();
  expectSameBits(negated, kA.getNegated());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(negated.m[i], -kA.m[i]);

  Mat4 transposed = kA;
  transposed.transpose();
  expectSameBits(transposed, kA.getTransposed());
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) EXPECT_EQ(transposed.m[col * 4 + row], kA.m[row * 4 + col]);
  }
}

TEST(Mat4Test, MultiplyIsColumnMajorAndNotCommutative) {
  Mat4 ab;
  Mat4::multiply(kA, kB, &ab);
  Mat4 ba;
  Mat4::multiply(kB, kA, &ba);
  // Element (row, col) of A x B is the sum over k of A(row, k) * B(k, col).
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float expected = 0;
      for (int k = 0; k < 4; ++k) expected += kA.m[k * 4 + row] * kB.m[col * 4 + k];
      EXPECT_NEAR(ab.m[col * 4 + row], expected, 1e-5f);
    }
  }
  bool differs = false;
  for (int i = 0; i < 16; ++i) differs |= ab.m[i] != ba.m[i];
  EXPECT_TRUE(differs);

  Mat4 inPlace = kA;
  inPlace.multiply(kB);
  expectSameBits(inPlace, ab);
  expectSameBits(kA * kB, ab);
  Mat4 assigned = kA;
  assigned *= kB;
  expectSameBits(assigned, ab);
  // The destination may be an input.
  Mat4 aliased = kB;
  Mat4::multiply(kA, aliased, &aliased);
  expectSameBits(aliased, ab);
}

// Each composing operation equals this x (the matching created matrix).
struct ComposeCase {
  const char* name;
  std::function<void(Mat4&)> inPlace;
  std::function<void(const Mat4&, Mat4*)> withDst;
  std::function<void(Mat4*)> create;
};

class Mat4ComposeTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(Mat4ComposeTest, MultipliesFromTheRight) {
  const ComposeCase& c = GetParam();
  Mat4 operand;
  c.create(&operand);
  Mat4 expected;
  Mat4::multiply(kA, operand, &expected);

  Mat4 m = kA;
  c.inPlace(m);
  expectSameBits(m, expected);

  Mat4 dst;
  c.withDst(kA, &dst);
  expectSameBits(dst, expected);
}

const Quaternion kQ(0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f);  // unit, about (1, 2, 3)

INSTANTIATE_TEST_SUITE_P(
    Cases, Mat4ComposeTest,
    ::testing::Values(ComposeCase{"translate", [](Mat4& m) { m.translate(1, 2, 3); },
                                  [](const Mat4& m, Mat4* d) { m.translate(1, 2, 3, d); },
                                  [](Mat4* d) { Mat4::createTranslation(1, 2, 3, d); }},
                      ComposeCase{"translateVec", [](Mat4& m) { m.translate(Vec3(1, 2, 3)); },
                                  [](const Mat4& m, Mat4* d) { m.translate(Vec3(1, 2, 3), d); },
                                  [](Mat4* d) { Mat4::createTranslation(Vec3(1, 2, 3), d); }},
                      ComposeCase{"scaleUniform", [](Mat4& m) { m.scale(2.5f); },
                                  [](const Mat4& m, Mat4* d) { m.scale(2.5f, d); },
                                  [](Mat4* d) { Mat4::createScale(2.5f, 2.5f, 2.5f, d); }},
                      ComposeCase{"scale", [](Mat4& m) { m.scale(2, 3, 4); },
                                  [](const Mat4& m, Mat4* d) { m.scale(2, 3, 4, d); },
                                  [](Mat4* d) { Mat4::createScale(2, 3, 4, d); }},
                      ComposeCase{"scaleVec", [](Mat4& m) { m.scale(Vec3(2, 3, 4)); },
                                  [](const Mat4& m, Mat4* d) { m.scale(Vec3(2, 3, 4), d); },
                                  [](Mat4* d) { Mat4::createScale(Vec3(2, 3, 4), d); }},
                      ComposeCase{"rotateX", [](Mat4& m) { m.rotateX(0.4f); },
                                  [](const Mat4& m, Mat4* d) { m.rotateX(0.4f, d); },
                                  [](Mat4* d) { Mat4::createRotationX(0.4f, d); }},
                      ComposeCase{"rotateY", [](Mat4& m) { m.rotateY(0.4f); },
                                  [](const Mat4& m, Mat4* d) { m.rotateY(0.4f, d); },
                                  [](Mat4* d) { Mat4::createRotationY(0.4f, d); }},
                      ComposeCase{"rotateZ", [](Mat4& m) { m.rotateZ(0.4f); },
                                  [](const Mat4& m, Mat4* d) { m.rotateZ(0.4f, d); },
                                  [](Mat4* d) { Mat4::createRotationZ(0.4f, d); }},
                      ComposeCase{"rotateAxis", [](Mat4& m) { m.rotate(Vec3(1, 2, 3), 0.7f); },
                                  [](const Mat4& m, Mat4* d) { m.rotate(Vec3(1, 2, 3), 0.7f, d); },
                                  [](Mat4* d) { Mat4::createRotation(Vec3(1, 2, 3), 0.7f, d); }},
                      ComposeCase{"rotateQuaternion", [](Mat4& m) { m.rotate(kQ); },
                                  [](const Mat4& m, Mat4* d) { m.rotate(kQ, d); },
                                  [](Mat4* d) { Mat4::createRotation(kQ, d); }}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

TEST(Mat4Test, CreatedTransforms) {
  Mat4 t;
  Mat4::createTranslation(1, 2, 3, &t);
  expectSameBits(t, Mat4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
  Mat4 s;
  Mat4::createScale(2, 3, 4, &s);
  expectSameBits(s, diagonal(2, 3, 4, 1));

  const float c = std::cos(0.3f);
  const float n = std::sin(0.3f);
  Mat4 rx;
  Mat4::createRotationX(0.3f, &rx);
  expectSameBits(rx, Mat4(1, 0, 0, 0, 0, c, -n, 0, 0, n, c, 0, 0, 0, 0, 1));
  Mat4 ry;
  Mat4::createRotationY(0.3f, &ry);
  expectSameBits(ry, Mat4(c, 0, n, 0, 0, 1, 0, 0, -n, 0, c, 0, 0, 0, 0, 1));
  Mat4 rz;
  Mat4::createRotationZ(0.3f, &rz);
  expectSameBits(rz, Mat4(c, -n, 0, 0, n, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));

  // The same turns by axis and angle, and by quaternion.
  struct Case {
    Mat4 expected;
    Vec3 axis;
  };
  const Case cases[] = {{rx, Vec3::UNIT_X}, {ry, Vec3(0, 5, 0)}, {rz, Vec3::UNIT_Z}};
  for (const Case& k : cases) {
    Mat4 byAxis;
    Mat4::createRotation(k.axis, 0.3f, &byAxis);
    expectNear(byAxis, k.expected, 1e-6f);
    Mat4 byQuaternion;
    Mat4::createRotation(Quaternion(k.axis, 0.3f), &byQuaternion);
    expectNear(byQuaternion, k.expected, 1e-6f);
  }
}

TEST(Mat4Test, RotationTurnsCounterClockwise) {
  Mat4 r;
  Mat4::createRotationZ(kPi / 2, &r);
  Vec3 v(1, 0, 0);
  r.transformVector(&v);
  expectNear(v, Vec3(0, 1, 0), 1e-6f);
}

TEST(Mat4Test, RotationByAxisUsesATinyAxisUnnormalised) {
  // A tiny axis is not divided by its length: the rotation part collapses to c * I.
  Mat4 r;
  Mat4::createRotation(Vec3(1e-7f, 0, 0), kPi / 2, &r);
  EXPECT_NEAR(r.m[0], 0.0f, 1e-6f);
  EXPECT_NEAR(r.m[5], 0.0f, 1e-6f);
  EXPECT_NEAR(r.m[6], 1e-7f, 1e-9f);
  EXPECT_EQ(r.m[15], 1.0f);
}

TEST(Mat4Test, TransformVector) {
  Mat4 m = kA;
  Vec3 point;
  m.transformVector(1, 2, 3, 1, &point);
  Vec3 direction;
  m.transformVector(1, 2, 3, 0, &direction);
  for (int row = 0; row < 3; ++row) {
    const float* out = row == 0 ? &point.x : row == 1 ? &point.y : &point.z;
    const float* dir = row == 0 ? &direction.x : row == 1 ? &direction.y : &direction.z;
    EXPECT_FLOAT_EQ(*out, m.m[row] * 1 + m.m[4 + row] * 2 + m.m[8 + row] * 3 + m.m[12 + row]);
    EXPECT_FLOAT_EQ(*dir, m.m[row] * 1 + m.m[4 + row] * 2 + m.m[8 + row] * 3);
  }
  // The Vec3 forms are directions.
  Vec3 v(1, 2, 3);
  m.transformVector(&v);
  EXPECT_EQ(v, direction);
  Vec3 dst;
  m.transformVector(Vec3(1, 2, 3), &dst);
  EXPECT_EQ(dst, direction);

  // The Vec4 forms are the full product.
  Vec4 h(1, 2, 3, 1);
  m.transformVector(&h);
  EXPECT_EQ(h.x, point.x);
  EXPECT_EQ(h.z, point.z);
  EXPECT_FLOAT_EQ(h.w, m.m[3] + m.m[7] * 2 + m.m[11] * 3 + m.m[15]);
  Vec4 h2;
  m.transformVector(Vec4(1, 2, 3, 1), &h2);
  EXPECT_EQ(h2, h);
}

TEST(Mat4Test, DeterminantAndInverse) {
  EXPECT_FLOAT_EQ(diagonal(2, 3, 4, 5).determinant(), 120.0f);
  EXPECT_FLOAT_EQ(Mat4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).determinant(), -1.0f);

  for (const Mat4& m : {kA, kB}) {
    Mat4 inverse = m;
    ASSERT_TRUE(inverse.inverse());
    expectNear(m * inverse, Mat4::IDENTITY, 1e-5f);
    expectNear(inverse * m, Mat4::IDENTITY, 1e-5f);
    expectSameBits(m.getInversed(), inverse);
  }

  Mat4 transform;
  Mat4::createTranslation(4, 5, 6, &transform);
  transform.rotate(Vec3(1, 1, 0), 0.9f);
  transform.scale(2, 0.5f, 3);
  expectNear(transform * transform.getInversed(), Mat4::IDENTITY, 1e-5f);
}

TEST(Mat4Test, InverseRefusesNearlySingularMatrices) {
  struct Case {
    const char* name;
    Mat4 m;
    bool invertible;
  };
  const float justAbove = std::nextafter(2e-37f, 1.0f);
  const Case cases[] = {
      {"zero", Mat4::ZERO, false},
      {"determinant 1e-40", diagonal(1e-10f, 1e-10f, 1e-10f, 1e-10f), false},
      {"determinant 1e-36", diagonal(1e-9f, 1e-9f, 1e-9f, 1e-9f), true},
      {"determinant at the threshold", diagonal(2e-37f, 1, 1, 1), false},
      {"determinant just above it", diagonal(justAbove, 1, 1, 1), true},
      {"negative determinant at the threshold", diagonal(-2e-37f, 1, 1, 1), false},
      {"rank 3", Mat4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 0, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mat4 m = c.m;
    EXPECT_EQ(m.inverse(), c.invertible);
    if (!c.invertible) {
      expectSameBits(m, c.m);
      expectSameBits(c.m.getInversed(), c.m);
    }
  }
  Mat4 tiny = diagonal(1e-9f, 1e-9f, 1e-9f, 1e-9f);
  ASSERT_TRUE(tiny.inverse());
  EXPECT_FLOAT_EQ(tiny.m[0], 1e9f);
}

TEST(Mat4Test, PerspectiveRefusesHalfTurnFieldsOfView) {
  for (float fov : {0.0f, 180.0f, 360.0f}) {
    Mat4 dst = filled(7);
    Mat4::createPerspective(fov, 1.5f, 10, 1000, &dst);
    expectSameBits(dst, filled(7));
  }
}

TEST(Mat4Test, PerspectiveMapsDepthToZeroOne) {
  Mat4 p = filled(7);
  Mat4::createPerspective(60, 1.5f, 10, 1000, &p);
  Mat4 expected = Mat4::ZERO;
  expected.m[0] = 1.154701f;
  expected.m[5] = 1.732051f;
  expected.m[10] = -1.010101f;
  expected.m[11] = -1;
  expected.m[14] = -10.10101f;
  expectNear(p, expected, 1e-5f);
  EXPECT_EQ(p.m[11], -1.0f);

  struct Case {
    float z;
    float depth;
  };
  for (const Case& c : {Case{-10, 0}, Case{-1000, 1}}) {
    Vec4 v(0, 0, c.z, 1);
    p.transformVector(&v);
    EXPECT_NEAR(v.z / v.w, c.depth, 1e-5f);
  }
}

TEST(Mat4Test, Orthographic) {
  Mat4 o = filled(7);
  Mat4::createOrthographicOffCenter(0, 200, 0, 100, -1, 1, &o);
  Mat4 expected = Mat4::ZERO;
  expected.m[0] = 0.01f;
  expected.m[5] = 0.02f;
  expected.m[10] = -0.5f;
  expected.m[12] = -1;
  expected.m[13] = -1;
  expected.m[14] = 0.5f;
  expected.m[15] = 1;
  expectNear(o, expected, 1e-7f);

  Mat4 centred;
  Mat4::createOrthographic(200, 100, -1, 1, &centred);
  Mat4 offCentre;
  Mat4::createOrthographicOffCenter(-100, 100, -50, 50, -1, 1, &offCentre);
  expectSameBits(centred, offCentre);
  // Corners of the view volume land on the corners of clip space; the near
  // plane (z = -zNear) at depth 0, the far one at depth 1.
  Vec4 nearCorner(100, 50, 1, 1);
  centred.transformVector(&nearCorner);
  EXPECT_FLOAT_EQ(nearCorner.x, 1);
  EXPECT_FLOAT_EQ(nearCorner.y, 1);
  EXPECT_FLOAT_EQ(nearCorner.z, 0);
  Vec4 farCorner(-100, -50, -1, 1);
  centred.transformVector(&farCorner);
  EXPECT_FLOAT_EQ(farCorner.x, -1);
  EXPECT_FLOAT_EQ(farCorner.y, -1);
  EXPECT_FLOAT_EQ(farCorner.z, 1);
}

TEST(Mat4Test, LookAt) {
  struct Case {
    Vec3 eye;
    Mat4 expected;
  };
  const Case cases[] = {
      {{0, 0, 10}, Mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -10, 0, 0, 0, 1)},
      {{10, 0, 0}, Mat4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -10, 0, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    Mat4 view;
    Mat4::createLookAt(c.eye, Vec3::ZERO, Vec3(0, 2, 0), &view);
    expectNear(view, c.expected, 1e-6f);
    Mat4 fromFloats;
    Mat4::createLookAt(c.eye.x, c.eye.y, c.eye.z, 0, 0, 0, 0, 2, 0, &fromFloats);
    expectSameBits(fromFloats, view);
    // The eye lands on the origin of view space.
    Vec3 eye;
    view.transformVector(c.eye.x, c.eye.y, c.eye.z, 1, &eye);
    expectNear(eye, Vec3::ZERO, 1e-5f);
  }
}

TEST(Mat4Test, Billboard) {
  // Object and camera at the same place, no forward vector: no rotation.
  Mat4 still = filled(7);
  Mat4::createBillboard(Vec3(1, 2, 3), Vec3(1, 2, 3), Vec3::UNIT_Y, &still);
  Mat4 expected;
  Mat4::createTranslation(1, 2, 3, &expected);
  expectSameBits(still, expected);

  const Mat4 facing = diagonal(-1, 1, -1, 1);
  Mat4 turned;
  Mat4::createBillboard(Vec3(1, 2, 3), Vec3(1, 2, 13), Vec3::UNIT_Y, &turned);
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(turned.m[i], facing.m[i], 1e-6f) << i;
  EXPECT_EQ(turned.m[12], 1);
  EXPECT_EQ(turned.m[13], 2);
  EXPECT_EQ(turned.m[14], 3);
  EXPECT_EQ(turned.m[3], 0);
  EXPECT_EQ(turned.m[15], 1);

  // At the camera, the forward vector gives the direction instead.
  Mat4 forward;
  Mat4::createBillboard(Vec3::ZERO, Vec3::ZERO, Vec3::UNIT_Y, Vec3(0, 0, -1), &forward);
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(forward.m[i], facing.m[i], 1e-6f) << i;
}

TEST(Mat4Test, DirectionVectors) {
  const Mat4 m(1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12, 0, 0, 0, 1);
  Vec3 v;
  m.getRightVector(&v);
  EXPECT_EQ(v, Vec3(1, 2, 3));
  m.getLeftVector(&v);
  EXPECT_EQ(v, Vec3(-1, -2, -3));
  m.getUpVector(&v);
  EXPECT_EQ(v, Vec3(4, 5, 6));
  m.getDownVector(&v);
  EXPECT_EQ(v, Vec3(-4, -5, -6));
  m.getBackVector(&v);
  EXPECT_EQ(v, Vec3(7, 8, 9));
  m.getForwardVector(&v);
  EXPECT_EQ(v, Vec3(-7, -8, -9));
  m.getTranslation(&v);
  EXPECT_EQ(v, Vec3(10, 11, 12));
  m.getTranslation(nullptr);  // nothing to write
}

Mat4 compose(const Vec3& translation, const Quaternion& rotation, const Vec3& scale) {
  Mat4 m;
  Mat4::createTranslation(translation, &m);
  m.rotate(rotation);
  m.scale(scale);
  return m;
}

TEST(Mat4Test, DecomposeReturnsTheParts) {
  const Quaternion q(Vec3(1, 2, 3), 0.7f);
  for (const Vec3& scale : {Vec3(2, 3, 4), Vec3(2, 3, -4), Vec3(1, 1, 1), Vec3(0.01f, 100, 5)}) {
    SCOPED_TRACE(scale.z);
    const Mat4 m = compose(Vec3(5, 6, 7), q, scale);
    Vec3 s;
    Quaternion r;
    Vec3 t;
    ASSERT_TRUE(m.decompose(&s, &r, &t));
    expectNear(s, scale, 1e-4f);
    expectNear(r, q, 1e-5f);
    EXPECT_EQ(t, Vec3(5, 6, 7));

    Vec3 onlyScale;
    EXPECT_TRUE(m.getScale(&onlyScale));
    EXPECT_EQ(onlyScale, s);
    Quaternion onlyRotation;
    EXPECT_TRUE(m.getRotation(&onlyRotation));
    EXPECT_EQ(onlyRotation.w, r.w);
  }
}

TEST(Mat4Test, DecomposeWithAZeroScaleAxis) {
  const Mat4 m = compose(Vec3(5, 6, 7), Quaternion(Vec3(1, 2, 3), 0.7f), Vec3(0, 3, 4));
  Vec3 s;
  Quaternion r(9, 9, 9, 9);
  Vec3 t;
  EXPECT_FALSE(m.decompose(&s, &r, &t));
  expectNear(s, Vec3(0, 3, 4), 1e-5f);
  EXPECT_EQ(r.x, 9);
  EXPECT_EQ(r.w, 9);
  EXPECT_EQ(t, Vec3(5, 6, 7));
  // Without the rotation the same matrix decomposes fine.
  EXPECT_TRUE(m.getScale(&s));
  EXPECT_TRUE(m.decompose(nullptr, nullptr, &t));
  EXPECT_FALSE(m.getRotation(&r));
}

TEST(Mat4Test, RotationExtractionCoversEveryBranch) {
  const Quaternion cases[] = {
      Quaternion(0, 0, 0, 1),              // trace
      Quaternion(1, 0, 0, 0),              // x dominant
      Quaternion(0, 1, 0, 0),              // y dominant
      Quaternion(0, 0, 1, 0),              // z dominant
      Quaternion(0.8660254f, 0.5f, 0, 0),  // x dominant, mixed
      Quaternion(0, 0.6f, 0.8f, 0),        // z dominant, mixed
      Quaternion(0.5f, 0.5f, 0.5f, 0.5f),  // trace, mixed
  };
  for (const Quaternion& q : cases) {
    Mat4 m;
    Mat4::createRotation(q, &m);
    Quaternion back;
    ASSERT_TRUE(m.getRotation(&back));
    expectNear(back, q, 1e-6f);
    const Quaternion viaConstructor(m);
    expectNear(viaConstructor, q, 1e-6f);
  }
}

}  // namespace
}  // namespace engine
