// The three colour types: bytes without alpha (Color3B), bytes with alpha
// (Color4B, 255 opaque) and floats with alpha (Color4F, nominally 0..1), with
// their conversions, mixed comparisons and the named colours.
//
// The byte and float forms of ORANGE and GRAY are not exact conversions of
// each other; the mixed comparisons are not symmetric (see each operator).
#pragma once

#include <cstdint>

namespace engine {

struct Color4B;
struct Color4F;

struct Color3B {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  constexpr Color3B() = default;
  constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
  // Drops the alpha.
  explicit Color3B(const Color4B& color);
  // Each float times 255, truncated toward zero, keeping the low eight bits.
  explicit Color3B(const Color4F& color);

  static const Color3B WHITE;
  static const Color3B YELLOW;
  static const Color3B GREEN;
  static const Color3B BLUE;
  static const Color3B RED;
  static const Color3B MAGENTA;
  static const Color3B BLACK;
  static const Color3B ORANGE;
  static const Color3B GRAY;
};

struct Color4B {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color4B() = default;
  constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}
  constexpr Color4B(const Color3B& color, uint8_t alpha) : r(color.r), g(color.g), b(color.b), a(alpha) {}
  // Each float times 255, truncated toward zero, saturated to 0..255.
  explicit Color4B(const Color4F& color);

  static const Color4B WHITE;
  static const Color4B YELLOW;
  static const Color4B GREEN;
  static const Color4B BLUE;
  static const Color4B RED;
  static const Color4B MAGENTA;
  static const Color4B BLACK;
  static const Color4B ORANGE;
  static const Color4B GRAY;
};

struct Color4F {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color4F() = default;
  constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  // Each byte / 255.
  Color4F(const Color3B& color, float alpha);
  explicit Color4F(const Color4B& color);

  // Componentwise over all four components; no clamping, divisors unchecked.
  Color4F& operator+=(const Color4F& right);
  Color4F& operator-=(const Color4F& right);
  Color4F& operator*=(const Color4F& right);
  Color4F& operator/=(const Color4F& right);
  Color4F& operator*=(float value);
  Color4F& operator/=(float value);

  static const Color4F WHITE;
  static const Color4F YELLOW;
  static const Color4F GREEN;
  static const Color4F BLUE;
  static const Color4F RED;
  static const Color4F MAGENTA;
  static const Color4F BLACK;
  static const Color4F ORANGE;
  static const Color4F GRAY;
};

Color4F operator+(Color4F left, const Color4F& right);
Color4F operator-(Color4F left, const Color4F& right);
Color4F operator*(Color4F left, const Color4F& right);
Color4F operator/(Color4F left, const Color4F& right);
Color4F operator*(Color4F left, float value);
Color4F operator/(Color4F left, float value);

// Same-type comparisons are exact.
bool operator==(const Color3B& left, const Color3B& right);
bool operator==(const Color4B& left, const Color4B& right);
bool operator==(const Color4F& left, const Color4F& right);
// A Color3B counts as opaque: equal to a Color4B only when its alpha is 255.
bool operator==(const Color3B& left, const Color4B& right);
bool operator==(const Color4B& left, const Color3B& right);
// Alpha exactly 1 and each float exactly byte / 255.
bool operator==(const Color3B& left, const Color4F& right);
// Alpha exactly 1 and each float times 255, truncated, equal to the byte.
bool operator==(const Color4F& left, const Color3B& right);
// Each byte equal to the low eight bits of the truncated float times 255.
bool operator==(const Color4B& left, const Color4F& right);
// Each float exactly byte / 255.
bool operator==(const Color4F& left, const Color4B& right);

bool operator!=(const Color3B& left, const Color3B& right);
bool operator!=(const Color4B& left, const Color4B& right);
bool operator!=(const Color4F& left, const Color4F& right);
bool operator!=(const Color3B& left, const Color4B& right);
bool operator!=(const Color4B& left, const Color3B& right);
bool operator!=(const Color3B& left, const Color4F& right);
bool operator!=(const Color4F& left, const Color3B& right);
bool operator!=(const Color4B& left, const Color4F& right);
bool operator!=(const Color4F& left, const Color4B& right);

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::YELLOW{255, 255, 0, 255};
inline constexpr Color4B Color4B::GREEN{0, 255, 0, 255};
inline constexpr Color4B Color4B::BLUE{0, 0, 255, 255};
inline constexpr Color4B Color4B::RED{255, 0, 0, 255};
inline constexpr Color4B Color4B::MAGENTA{255, 0, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::ORANGE{255, 127, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};

inline constexpr Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::YELLOW{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::ORANGE{1.0f, 0.5f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1.0f};

}  // namespace engine
