/*
 * Implements the four-component arithmetic on top of the class's inline operators. Member forms
 * call the static ones with this vector as destination, which works because each result is
 * complete before it is stored. normalize() goes through scale(), and getNormalized() does the
 * same on a copy.
 */
#include "engine/math/Vec4.h"

#include <cmath>

#include "engine/math/MathBase.h"

namespace engine {

// 0xFF800040 gives (1, 128/255, 0, 64/255). Unlike Vec3::fromColor, the top byte counts, so a
// 0xRRGGBB value would land one component too late.
Vec4 Vec4::fromColor(uint32_t color) {
  const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

void Vec4::add(const Vec4& v) { add(*this, v, this); }

void Vec4::add(const Vec4& u, const Vec4& v, Vec4* dst) { *dst = u + v; }

void Vec4::subtract(const Vec4& v) { subtract(*this, v, this); }

void Vec4::subtract(const Vec4& u, const Vec4& v, Vec4* dst) { *dst = u - v; }

float Vec4::length() const { return std::sqrt(lengthSquared()); }

float Vec4::distance(const Vec4& v) const { return std::sqrt(distanceSquared(v)); }

float Vec4::distanceSquared(const Vec4& v) const {
  const Vec4 d = v - *this;
  return d.lengthSquared();
}

void Vec4::negate() { *this = -*this; }

void Vec4::scale(float s) { *this = *this * s; }

void Vec4::normalize() {
  float n = lengthSquared();
  // Already unit length: keep the exact bits.
  if (n == 1.0f) return;
  n = std::sqrt(n);
  // A vector this short keeps its value, so zero stays zero.
  if (n < kMathTolerance) return;
  scale(1.0f / n);
}

Vec4 Vec4::getNormalized() const {
  Vec4 v(*this);
  v.normalize();
  return v;
}

void Vec4::clamp(const Vec4& min, const Vec4& max) { clamp(*this, min, max, this); }

void Vec4::clamp(const Vec4& v, const Vec4& min, const Vec4& max, Vec4* dst) {
  // Minimum first, then maximum: where the bounds cross, the maximum wins.
  const auto one = [](float value, float lo, float hi) {
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return value;
  };
  *dst = Vec4(one(v.x, min.x, max.x), one(v.y, min.y, max.y), one(v.z, min.z, max.z), one(v.w, min.w, max.w));
}

// dx, dy and dz are the vector part of conjugate(u) * v, and the dot product is its scalar part.
// Both scale with |u||v|, so the inputs need not be unit length. For unit quaternions the result
// is half the rotation between them.
float Vec4::angle(const Vec4& u, const Vec4& v) {
  const float dx = u.w * v.x - u.x * v.w - u.y * v.z + u.z * v.y;
  const float dy = u.w * v.y - u.y * v.w - u.z * v.x + u.x * v.z;
  const float dz = u.w * v.z - u.z * v.w - u.x * v.y + u.y * v.x;
  return std::atan2(std::sqrt(dx * dx + dy * dy + dz * dz) + kMathFloatSmall, dot(u, v));
}

}  // namespace engine
