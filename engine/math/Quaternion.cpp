/*
 * Builds, combines and interpolates rotation quaternions. Constructors go through the set
 * overloads, which pass matrices and axis-angle pairs on to the create functions; the get...
 * variants copy the object and run the in-place method on the copy. Interpolation comes in three
 * kinds: a plain component blend, a fast polynomial arc, and an exact trigonometric arc that squad
 * applies three times.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/MathBase.h"

namespace engine {

Quaternion::Quaternion(const float* array) { set(array); }

Quaternion::Quaternion(const Mat4& m) { set(m); }

Quaternion::Quaternion(const Vec3& axis, float angle) { set(axis, angle); }

const Quaternion& Quaternion::identity() {
  static const Quaternion value(0.0f, 0.0f, 0.0f, 1.0f);
  return value;
}

const Quaternion& Quaternion::zero() {
  static const Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
  return value;
}

bool Quaternion::isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }

bool Quaternion::isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) { m.getRotation(dst); }

// The vector part is scaled by the sine of half the angle and w is its cosine. A turn of pi about
// (0, 0, 1) therefore gives (0, 0, 1, 0), up to rounding.
void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
  const float halfAngle = angle * 0.5f;
  const float s = std::sin(halfAngle);
  const Vec3 n = axis.getNormalized();
  dst->x = n.x * s;
  dst->y = n.y * s;
  dst->z = n.z * s;
  dst->w = std::cos(halfAngle);
}

void Quaternion::conjugate() {
  x = -x;
  y = -y;
  z = -z;
}

Quaternion Quaternion::getConjugated() const {
  Quaternion q(*this);
  q.conjugate();
  return q;
}

bool Quaternion::inverse() {
  float n = x * x + y * y + z * z + w * w;
  // For unit length the conjugate already is the inverse, so the division and its rounding are
  // skipped.
  if (n == 1.0f) {
    conjugate();
    return true;
  }
  // n is the squared length here, so lengths below about 0.001 are refused. Otherwise (0, 0, 0, 2)
  // has n = 4 and becomes (0, 0, 0, 0.5).
  if (n < kMathEpsilon) return false;
  n = 1.0f / n;
  x = -x * n;
  y = -y * n;
  z = -z * n;
  w = w * n;
  return true;
}

Quaternion Quaternion::getInversed() const {
  Quaternion q(*this);
  // The result of inverse() is dropped: a quaternion too short to invert comes back as an
  // unchanged copy.
  q.inverse();
  return q;
}

void Quaternion::multiply(const Quaternion& q) { multiply(*this, q, this); }

// The product is not commutative, so swapping q1 and q2 changes the result. All four components
// are computed before dst is written, which lets the in-place multiply pass this as both input and
// destination.
void Quaternion::multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst) {
  const float nx = q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y;
  const float ny = q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x;
  const float nz = q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w;
  const float nw = q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z;
  dst->set(nx, ny, nz, nw);
}

void Quaternion::normalize() {
  float n = x * x + y * y + z * z + w * w;
  // Already unit length: keep the exact bits.
  if (n == 1.0f) return;
  n = std::sqrt(n);
  // Unlike in inverse(), n is now the length itself; shorter quaternions stay as they are instead
  // of being scaled by a huge reciprocal.
  if (n < kMathEpsilon) return;
  n = 1.0f / n;
  x *= n;
  y *= n;
  z *= n;
  w *= n;
}

Quaternion Quaternion::getNormalized() const {
  Quaternion q(*this);
  q.normalize();
  return q;
}

void Quaternion::set(float xx, float yy, float zz, float ww) {
  x = xx;
  y = yy;
  z = zz;
  w = ww;
}

void Quaternion::set(const float* array) { set(array[0], array[1], array[2], array[3]); }

void Quaternion::set(const Mat4& m) { createFromRotationMatrix(m, this); }

void Quaternion::set(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }

float Quaternion::toAxisAngle(Vec3* axis) const {
  // Normalising a copy makes the angle independent of length: (0, 0, 0, 2) becomes w = 1 and
  // returns 0.
  const Quaternion q = getNormalized();
  axis->set(q.x, q.y, q.z);
  axis->normalize();
  return 2.0f * std::acos(q.w);
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
  if (t == 0.0f) {
    *dst = q1;
    return;
  }
  if (t == 1.0f) {
    *dst = q2;
    return;
  }
  // The blend is neither renormalised nor sign-corrected. Halfway between (1, 0, 0, 0) and (0, 0,
  // 0, 1) it gives (0.5, 0, 0, 0.5), whose length is about 0.707.
  const float t1 = 1.0f - t;
  dst->set(t1 * q1.x + t * q2.x, t1 * q1.y + t * q2.y, t1 * q1.z + t * q2.z, t1 * q1.w + t * q2.w);
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
  if (t == 0.0f) {
    *dst = q1;
    return;
  }
  if (t == 1.0f) {
    *dst = q2;
    return;
  }
  if (q1.x == q2.x && q1.y == q2.y && q1.z == q2.z && q1.w == q2.w) {
    *dst = q1;
    return;
  }

  // A polynomial approximation of the spherical weights, free of divisions,
  // trigonometry and square roots; accurate to a few millionths for unit inputs.
  const float cosTheta = q1.w * q2.w + q1.x * q2.x + q1.y * q2.y + q1.z * q2.z;
  // Following the shorter arc: a negative cosine negates q1's weight.
  float alpha = cosTheta >= 0.0f ? 1.0f : -1.0f;
  // Between 1 and 2 for unit inputs, since alpha makes the cosine non-negative; the estimate of h
  // below relies on that range.
  const float halfY = 1.0f + alpha * cosTheta;

  // The arc is split at its midpoint: f1 weighs the midpoint, f2a or f2b the nearer end. For t =
  // 0.75 this gives f1 = 0.5, f2a = 0 and f2b = 0.5; for t = 0.25, f2a and f2b swap values.
  float f2b = t - 0.5f;
  float u = f2b >= 0.0f ? f2b : -f2b;
  float f2a = u - f2b;
  f2b += u;
  u += u;
  float f1 = 1.0f - u;

  // One Newton step for the half angle.
  float h = 1.09f - (0.476537f - 0.0903321f * halfY) * halfY;
  // h converges towards 1 / sqrt(2 * halfY), the factor that brings the sum of the two
  // sign-aligned unit inputs to unit length. vers then is one minus the cosine of half the angle
  // between them.
  h *= 1.5f - halfY * h * h;
  const float vers = 1.0f - halfY * h;

  const float sqNotU = f1 * f1;
  const float sqU = u * u;
  const float ratio2 = 4.40917108e-5f * vers;

  float r1 = -0.00158730159f + (sqNotU - 16.0f) * ratio2;
  r1 = 0.0333333333f + r1 * (sqNotU - 9.0f) * vers;
  r1 = -0.333333333f + r1 * (sqNotU - 4.0f) * vers;
  r1 = 1.0f + r1 * (sqNotU - 1.0f) * vers;

  float r2 = -0.00158730159f + (sqU - 16.0f) * ratio2;
  r2 = 0.0333333333f + r2 * (sqU - 9.0f) * vers;
  r2 = -0.333333333f + r2 * (sqU - 4.0f) * vers;
  r2 = 1.0f + r2 * (sqU - 1.0f) * vers;

  // r1 and r2 bend the linear weights onto the arc. For nearly equal inputs both are close to 1
  // and h to 0.5, so t = 0.75 ends with weights near 0.25 and 0.75.
  f1 *= r1 * h;
  f2a *= r2;
  f2b *= r2;
  alpha *= f1 + f2a;
  const float beta = f1 + f2b;

  const float nw = alpha * q1.w + beta * q2.w;
  const float nx = alpha * q1.x + beta * q2.x;
  const float ny = alpha * q1.y + beta * q2.y;
  const float nz = alpha * q1.z + beta * q2.z;

  // One step of length correction instead of a square root.
  const float k = 1.5f - 0.5f * (nw * nw + nx * nx + ny * ny + nz * nz);
  dst->set(nx * k, ny * k, nz * k, nw * k);
}

void Quaternion::squad(const Quaternion& q1, const Quaternion& q2, const Quaternion& s1, const Quaternion& s2,
                       float t, Quaternion* dst) {
  Quaternion a;
  Quaternion b;
  slerpForSquad(q1, q2, t, &a);
  slerpForSquad(s1, s2, t, &b);
  // The blend weight is 0 at t = 0 and t = 1 and peaks at 0.5 in the middle. With unit inputs the
  // curve thus starts at q1 and ends at q2, while s1 and s2 only pull on what lies between.
  slerpForSquad(a, b, 2.0f * t * (1.0f - t), dst);
}

void Quaternion::slerpForSquad(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
  const float c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  // Keeps the square root and acos within their domains when rounding pushes the cosine past 1.
  // Opposite inputs also end here and yield q1.
  if (std::fabs(c) >= 1.0f) {
    *dst = q1;
    return;
  }
  // The sine of the angle between the inputs, used as divisor below, hence the second check for
  // tiny values.
  const float s = std::sqrt(1.0f - c * c);
  if (std::fabs(s) <= 0.00001f) {
    *dst = q1;
    return;
  }
  const float omega = std::acos(c);
  const float r1 = std::sin((1.0f - t) * omega) / s;
  const float r2 = std::sin(t * omega) / s;
  dst->set(q1.x * r1 + q2.x * r2, q1.y * r1 + q2.y * r2, q1.z * r1 + q2.z * r2, q1.w * r1 + q2.w * r2);
}

}  // namespace engine
