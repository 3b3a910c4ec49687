// Rotation quaternion (x, y, z vector part, w scalar part last), used for node
// rotation in 3-D and the decomposition of matrices.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Mat4;

class Quaternion {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // The identity rotation.
  constexpr Quaternion() = default;
  constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
  explicit Quaternion(const float* array);
  // The rotation part of m; the identity when m has a (nearly) zero scale axis.
  explicit Quaternion(const Mat4& m);
  Quaternion(const Vec3& axis, float angle);

  // Shared constants (0, 0, 0, 1) and (0, 0, 0, 0).
  static const Quaternion& identity();
  static const Quaternion& zero();

  bool isIdentity() const;
  bool isZero() const;

  // dst is left as it was when the rotation cannot be extracted.
  static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
  static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);

  void conjugate();
  Quaternion getConjugated() const;

  // False, with nothing changed, when the length is (nearly) zero.
  bool inverse();
  Quaternion getInversed() const;

  // this = this * q.
  void multiply(const Quaternion& q);
  // dst = q1 * q2 (Hamilton product).
  static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);

  void normalize();
  Quaternion getNormalized() const;

  void set(float xx, float yy, float zz, float ww);
  void set(const float* array);
  // Keeps the previous value when the rotation cannot be extracted.
  void set(const Mat4& m);
  void set(const Vec3& axis, float angle);
  void set(const Quaternion& q) { *this = q; }
  void setIdentity() { set(0.0f, 0.0f, 0.0f, 1.0f); }

  // Returns the angle in radians and writes the unit axis.
  float toAxisAngle(Vec3* axis) const;

  static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
  // Fast approximate spherical interpolation along the shorter arc.
  static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
  static void squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1, const Quaternion& s2,
                    float t, Quaternion* dst);

  Quaternion operator*(const Quaternion& q) const {
    Quaternion result;
    multiply(*this, q, &result);
    return result;
  }
  Quaternion& operator*=(const Quaternion& q) {
    multiply(q);
    return *this;
  }

 private:
  // Exact spherical interpolation; does not flip q2, so it may take the long arc.
  static void slerpForSquad(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
};

}  // namespace engine
