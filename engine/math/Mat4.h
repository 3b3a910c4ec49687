// 4x4 float matrix carrying every transform of the engine. Column-major: m[0..3]
// is the first column and m[12..14] the translation. Vectors are columns
// multiplied from the right (M x v), and every composing operation multiplies
// from the right too (this x M), so the new transform acts on vectors first.
#pragma once

#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

class Quaternion;

class alignas(16) Mat4 {
 public:
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  // The identity.
  constexpr Mat4() = default;
  // Elements in reading order (row, column), stored transposed into the
  // column-major array.
  constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                 float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
      : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}
  // Sixteen floats already in column-major order.
  explicit Mat4(const float* mat) { set(mat); }

  static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
  static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                           float upX, float upY, float upZ, Mat4* dst);
  // Field of view in degrees; depth maps to 0..1. dst is left untouched when
  // the field of view is a multiple of 180 degrees (including 0).
  static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane,
                                Mat4* dst);
  static void createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst);
  static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                          float zFarPlane, Mat4* dst);
  static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition,
                              const Vec3& cameraUpVector, Mat4* dst);
  static void createBillboard(const Vec3& objectPosition, const Vec3& cameraPosition,
                              const Vec3& cameraUpVector, const Vec3& cameraForwardVector, Mat4* dst);
  static void createScale(const Vec3& scale, Mat4* dst);
  static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
  static void createRotation(const Quaternion& quat, Mat4* dst);
  static void createRotation(const Vec3& axis, float angle, Mat4* dst);
  static void createRotationX(float angle, Mat4* dst);
  static void createRotationY(float angle, Mat4* dst);
  static void createRotationZ(float angle, Mat4* dst);
  static void createTranslation(const Vec3& translation, Mat4* dst);
  static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

  void add(float scalar);
  void add(float scalar, Mat4* dst) const;
  void add(const Mat4& mat);
  static void add(const Mat4& m1, const Mat4& m2, Mat4* dst);

  void subtract(const Mat4& mat);
  static void subtract(const Mat4& m1, const Mat4& m2, Mat4* dst);

  void multiply(float scalar);
  void multiply(float scalar, Mat4* dst) const;
  static void multiply(const Mat4& mat, float scalar, Mat4* dst);
  // this = this x mat.
  void multiply(const Mat4& mat);
  // dst = m1 x m2.
  static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);

  void negate();
  Mat4 getNegated() const;
  void transpose();
  Mat4 getTransposed() const;

  float determinant() const;
  // False, with the matrix unchanged, when the determinant is (nearly) zero.
  bool inverse();
  // The unchanged copy when there is no inverse.
  Mat4 getInversed() const;

  // Bit-for-bit the identity (so -0 in place of 0 does not count).
  bool isIdentity() const;

  // Splits an affine transform into scale, rotation and translation; any
  // output may be null. False when a scale axis is (nearly) zero and the
  // rotation was asked for.
  bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
  bool getScale(Vec3* scale) const;
  bool getRotation(Quaternion* rotation) const;
  void getTranslation(Vec3* translation) const;
  void getUpVector(Vec3* dst) const;
  void getDownVector(Vec3* dst) const;
  void getLeftVector(Vec3* dst) const;
  void getRightVector(Vec3* dst) const;
  void getForwardVector(Vec3* dst) const;
  void getBackVector(Vec3* dst) const;

  void rotate(const Quaternion& q);
  void rotate(const Quaternion& q, Mat4* dst) const;
  void rotate(const Vec3& axis, float angle);
  void rotate(const Vec3& axis, float angle, Mat4* dst) const;
  void rotateX(float angle);
  void rotateX(float angle, Mat4* dst) const;
  void rotateY(float angle);
  void rotateY(float angle, Mat4* dst) const;
  void rotateZ(float angle);
  void rotateZ(float angle, Mat4* dst) const;

  void scale(float value);
  void scale(float value, Mat4* dst) const;
  void scale(float xScale, float yScale, float zScale);
  void scale(float xScale, float yScale, float zScale, Mat4* dst) const;
  void scale(const Vec3& s);
  void scale(const Vec3& s, Mat4* dst) const;

  void translate(float x, float y, float z);
  void translate(float x, float y, float z, Mat4* dst) const;
  void translate(const Vec3& t);
  void translate(const Vec3& t, Mat4* dst) const;

  void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
           float m32, float m33, float m34, float m41, float m42, float m43, float m44);
  void set(const float* mat);
  void set(const Mat4& mat) { *this = mat; }
  void setIdentity();
  void setZero();

  // dst = first three rows of M x (x, y, z, w): w = 1 for a point, 0 for a direction.
  void transformVector(float x, float y, float z, float w, Vec3* dst) const;
  // Directions (w = 0).
  void transformVector(Vec3* vector) const { transformVector(*vector, vector); }
  void transformVector(const Vec3& vector, Vec3* dst) const;
  // Full M x v.
  void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
  void transformVector(const Vec4& vector, Vec4* dst) const;

  Mat4 operator*(const Mat4& mat) const {
    Mat4 result;
    multiply(*this, mat, &result);
    return result;
  }
  Mat4& operator*=(const Mat4& mat) {
    multiply(mat);
    return *this;
  }

  static const Mat4 ZERO;
  static const Mat4 IDENTITY;
};

inline constexpr Mat4 Mat4::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr Mat4 Mat4::IDENTITY{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace engine
