/*
 * Converts colours between byte channels (0 to 255) and float channels (1.0 is full), does
 * channel-wise arithmetic on the float form, and compares colours within and across the forms.
 * Bytes become floats by dividing by 255; floats become bytes by truncation, either wrapping or
 * saturating depending on the target type. Comparisons between a byte colour and a float colour
 * convert one side first, and which side depends on the operand order, so swapping the operands
 * can change the answer.
 */
#include "engine/base/Color.h"

#include <cmath>

namespace engine {

namespace {

// trunc(value * 255) as an integer. NaN and values beyond the 64-bit range have
// no such integer: the conversion would be undefined, so they are refused.
bool scaledTruncated(float value, int64_t* out) {
  const float scaled = value * 255.0f;
  // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
  // The limit lies just under 2^63, the end of the int64_t range.
  if (!(std::fabs(scaled) < 9.2e18f)) return false;
  *out = static_cast<int64_t>(scaled);
  return true;
}

// The low eight bits of trunc(value * 255). Floats past the 64-bit range are
// multiples of 256, so their low bits are 0; NaN gives 0 too.
uint8_t lowByte(float value) {
  int64_t n = 0;
  if (!scaledTruncated(value, &n)) return 0;
  // The unsigned cast makes negative numbers wrap modulo 256: -1.0 scales to -255 and gives 1, and
  // 1.5 scales to 382 and gives 126.
  return static_cast<uint8_t>(static_cast<uint64_t>(n) & 0xFFu);
}

// trunc(value * 255) saturated to 0..255; NaN gives 0.
uint8_t saturatedByte(float value) {
  const float scaled = value * 255.0f;
  // Both limits are tested before the cast, which is undefined for a float that does not fit the
  // byte. This test also catches NaN, and the next one infinity.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint8_t>(scaled);
}

// Does not wrap: 1.5 scales to 382 and so equals no byte, and a value that cannot be converted
// equals none either.
bool truncatedEquals(float value, uint8_t byte) {
  int64_t n = 0;
  return scaledTruncated(value, &n) && n == byte;
}

float toFloat(uint8_t byte) { return static_cast<float>(byte) / 255.0f; }

}  // namespace

Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}

// Wraps out-of-range channels where Color4B saturates them: a channel of 1.5 becomes 126 here and
// 255 there. Alpha is dropped.
Color3B::Color3B(const Color4F& color) : r(lowByte(color.r)), g(lowByte(color.g)), b(lowByte(color.b)) {}

Color4B::Color4B(const Color4F& color)
    : r(saturatedByte(color.r)),
      g(saturatedByte(color.g)),
      b(saturatedByte(color.b)),
      a(saturatedByte(color.a)) {}

// The alpha is already a float and is stored as given, neither scaled nor clamped.
Color4F::Color4F(const Color3B& color, float alpha)
    : r(toFloat(color.r)), g(toFloat(color.g)), b(toFloat(color.b)), a(alpha) {}

Color4F::Color4F(const Color4B& color)
    : r(toFloat(color.r)), g(toFloat(color.g)), b(toFloat(color.b)), a(toFloat(color.a)) {}

// None of the arithmetic clamps, so channels may leave 0 to 1 until a conversion to bytes wraps or
// saturates them. Alpha takes part like the other channels.
Color4F& Color4F::operator+=(const Color4F& right) {
  r += right.r;
  g += right.g;
  b += right.b;
  a += right.a;
  return *this;
}

Color4F& Color4F::operator-=(const Color4F& right) {
  r -= right.r;
  g -= right.g;
  b -= right.b;
  a -= right.a;
  return *this;
}

Color4F& Color4F::operator*=(const Color4F& right) {
  r *= right.r;
  g *= right.g;
  b *= right.b;
  a *= right.a;
  return *this;
}

Color4F& Color4F::operator/=(const Color4F& right) {
  r /= right.r;
  g /= right.g;
  b /= right.b;
  a /= right.a;
  return *this;
}

// The factor is a copy, so "color *= color.r" scales all four channels by the old r.
Color4F& Color4F::operator*=(float value) {
  r *= value;
  g *= value;
  b *= value;
  a *= value;
  return *this;
}

Color4F& Color4F::operator/=(float value) {
  r /= value;
  g /= value;
  b /= value;
  a /= value;
  return *this;
}

// The left operand is taken by value, so the compound operator changes a copy and the caller's
// colour stays as it was.
Color4F operator+(Color4F left, const Color4F& right) { return left += right; }
Color4F operator-(Color4F left, const Color4F& right) { return left -= right; }
Color4F operator*(Color4F left, const Color4F& right) { return left *= right; }
Color4F operator/(Color4F left, const Color4F& right) { return left /= right; }
Color4F operator*(Color4F left, float value) { return left *= value; }
Color4F operator/(Color4F left, float value) { return left /= value; }

bool operator==(const Color3B& left, const Color3B& right) {
  return left.r == right.r && left.g == right.g && left.b == right.b;
}

bool operator==(const Color4B& left, const Color4B& right) {
  return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

// Exact comparison without tolerance; a colour with a NaN channel is not even equal to itself.
bool operator==(const Color4F& left, const Color4F& right) {
  return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

// A colour without alpha counts as opaque, so it can only equal a Color4B whose alpha is 255.
bool operator==(const Color3B& left, const Color4B& right) {
  return left.r == right.r && left.g == right.g && left.b == right.b && right.a == 255;
}

bool operator==(const Color4B& left, const Color3B& right) { return right == left; }

// With the byte colour on the left, the bytes are turned into floats and must match exactly: 127
// is not equal to 0.5, since 127 / 255 is about 0.498.
bool operator==(const Color3B& left, const Color4F& right) {
  return right.a == 1.0f && toFloat(left.r) == right.r && toFloat(left.g) == right.g &&
         toFloat(left.b) == right.b;
}

// With the float colour on the left, the floats are truncated instead: 0.5 scales to 127.5 and
// equals 127.
bool operator==(const Color4F& left, const Color3B& right) {
  return left.a == 1.0f && truncatedEquals(left.r, right.r) && truncatedEquals(left.g, right.g) &&
         truncatedEquals(left.b, right.b);
}

// Here the floats wrap as in lowByte, alpha included, so a channel of 1.5 equals the byte 126.
bool operator==(const Color4B& left, const Color4F& right) {
  return left.r == lowByte(right.r) && left.g == lowByte(right.g) && left.b == lowByte(right.b) &&
         left.a == lowByte(right.a);
}

bool operator==(const Color4F& left, const Color4B& right) {
  return left.r == toFloat(right.r) && left.g == toFloat(right.g) && left.b == toFloat(right.b) &&
         left.a == toFloat(right.a);
}

// Each inequality keeps its operands in the order given, so it stays the exact opposite of the
// matching equality even where order matters.
bool operator!=(const Color3B& left, const Color3B& right) { return !(left == right); }
bool operator!=(const Color4B& left, const Color4B& right) { return !(left == right); }
bool operator!=(const Color4F& left, const Color4F& right) { return !(left == right); }
bool operator!=(const Color3B& left, const Color4B& right) { return !(left == right); }
bool operator!=(const Color4B& left, const Color3B& right) { return !(left == right); }
bool operator!=(const Color3B& left, const Color4F& right) { return !(left == right); }
bool operator!=(const Color4F& left, const Color3B& right) { return !(left == right); }
bool operator!=(const Color4B& left, const Color4F& right) { return !(left == right); }
bool operator!=(const Color4F& left, const Color4B& right) { return !(left == right); }

}  // namespace engine
