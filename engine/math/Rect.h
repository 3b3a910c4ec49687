// An axis-aligned rectangle: origin (the minimum corner for non-negative
// sizes, left-bottom in the y-up world) and size.
#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Rect {
 public:
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
  constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

  void setRect(float x, float y, float width, float height) {
    origin.set(x, y);
    size.setSize(width, height);
  }

  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width * 0.5f; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height * 0.5f; }
  float getMaxY() const { return origin.y + size.height; }

  // Per-component comparison against FLT_EPSILON.
  bool equals(const Rect& rect) const;
  // Edges count as inside.
  bool containsPoint(const Vec2& point) const;
  // Rectangles touching along an edge or at a corner intersect.
  bool intersectsRect(const Rect& rect) const;
  bool intersectsCircle(const Vec2& center, float radius) const;

  // Grows this rectangle to cover rect; meant for non-negative sizes.
  void merge(const Rect& rect);
  // The rectangle covering both; negative sizes are normalised first.
  Rect unionWithRect(const Rect& rect) const;

  static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
