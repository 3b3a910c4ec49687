/*
 * Implements the vector arithmetic that is not inline in the class. Member forms of cross and
 * clamp pass this vector as both input and destination of the static forms, and getNormalized()
 * normalizes a copy. Lengths and distances take the root of their squared versions.
 */
#include "engine/math/Vec3.h"

#include <cmath>

#include "engine/math/MathBase.h"
#include "engine/math/MathUtil.h"

namespace engine {

// 0xFF8000 gives (1, 128/255, 0).
Vec3 Vec3::fromColor(uint32_t color) {
  const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0)};
}

void Vec3::add(const Vec3& u, const Vec3& v, Vec3* dst) {
  dst->x = u.x + v.x;
  dst->y = u.y + v.y;
  dst->z = u.z + v.z;
}

void Vec3::subtract(const Vec3& u, const Vec3& v, Vec3* dst) {
  dst->x = u.x - v.x;
  dst->y = u.y - v.y;
  dst->z = u.z - v.z;
}

// Input and destination are one object here, so crossVec3 must read its inputs before storing
// results.
void Vec3::cross(const Vec3& v) { cross(*this, v, this); }

void Vec3::cross(const Vec3& u, const Vec3& v, Vec3* dst) { MathUtil::crossVec3(&u.x, &v.x, &dst->x); }

float Vec3::length() const { return std::sqrt(lengthSquared()); }

float Vec3::distance(const Vec3& v) const { return std::sqrt(distanceSquared(v)); }

float Vec3::distanceSquared(const Vec3& v) const {
  const float dx = v.x - x;
  const float dy = v.y - y;
  const float dz = v.z - z;
  return dx * dx + dy * dy + dz * dz;
}

void Vec3::normalize() {
  float n = x * x + y * y + z * z;
  // Already unit length: keep the exact bits.
  if (n == 1.0f) return;
  n = std::sqrt(n);
  // Too short to have a usable direction: the vector stays as it is, which also avoids dividing by
  // zero.
  if (n < kMathTolerance) return;
  n = 1.0f / n;
  x *= n;
  y *= n;
  z *= n;
}

Vec3 Vec3::getNormalized() const {
  Vec3 v(*this);
  v.normalize();
  return v;
}

void Vec3::clamp(const Vec3& min, const Vec3& max) { clamp(*this, min, max, this); }

void Vec3::clamp(const Vec3& v, const Vec3& min, const Vec3& max, Vec3* dst) {
  // Minimum first, then maximum: where the bounds cross, the maximum wins.
  const auto one = [](float value, float lo, float hi) {
    // NaN fails both comparisons and passes through unchanged.
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return value;
  };
  *dst = Vec3(one(v.x, min.x, max.x), one(v.y, min.y, max.y), one(v.z, min.z, max.z));
}

// The cross product's length and the dot product both carry the factor |u||v|, so atan2 needs no
// unit vectors.
float Vec3::angle(const Vec3& u, const Vec3& v) {
  Vec3 c;
  cross(u, v, &c);
  return std::atan2(c.length() + kMathFloatSmall, dot(u, v));
}

void Vec3::smooth(const Vec3& target, float elapsedTime, float responseTime) {
  // With times 1 and 3 the step is a quarter of the way; a zero responseTime lands on target.
  if (elapsedTime > 0.0f) {
    *this += (target - *this) * elapsedTime / (elapsedTime + responseTime);
  }
}

}  // namespace engine
