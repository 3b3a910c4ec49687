// A width and a height. Shares its two-float layout with Vec2.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class Size {
 public:
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  explicit constexpr Size(const Vec2& point) : width(point.x), height(point.y) {}

  Size& operator=(const Vec2& point) {
    width = point.x;
    height = point.y;
    return *this;
  }

  void setSize(float w, float h) {
    width = w;
    height = h;
  }

  constexpr Size operator+(const Size& right) const { return {width + right.width, height + right.height}; }
  constexpr Size operator-(const Size& right) const { return {width - right.width, height - right.height}; }
  constexpr Size operator*(float a) const { return {width * a, height * a}; }
  // The divisor is not checked: dividing by zero gives infinities or NaN.
  constexpr Size operator/(float a) const { return {width / a, height / a}; }

  // Strict per-component comparison against FLT_EPSILON.
  bool equals(const Size& target) const;

  // Exact comparison; use equals() for a tolerance.
  constexpr bool operator==(const Size& s) const { return width == s.width && height == s.height; }
  constexpr bool operator!=(const Size& s) const { return !(*this == s); }

  static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

}  // namespace engine
