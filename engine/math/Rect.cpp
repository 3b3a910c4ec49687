#include "engine/math/Rect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

bool Rect::equals(const Rect& rect) const {
  return origin.equals(rect.origin) && std::fabs(size.width - rect.size.width) < FLT_EPSILON &&
         std::fabs(size.height - rect.size.height) < FLT_EPSILON;
}

bool Rect::containsPoint(const Vec2& point) const {
  // Written as four "inside" tests so that any NaN answers false.
  return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& rect) const {
  return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
           rect.getMaxY() < getMinY());
}

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
  const float halfWidth = size.width * 0.5f;
  const float halfHeight = size.height * 0.5f;
  const float dx = std::fabs(center.x - (origin.x + halfWidth));
  const float dy = std::fabs(center.y - (origin.y + halfHeight));

  if (dx > radius + halfWidth || dy > radius + halfHeight) return false;
  // The centre lies within the rectangle's horizontal or vertical band.
  if (dx <= halfWidth || dy <= halfHeight) return true;
  // Otherwise only a corner can be within reach.
  const float cornerX = dx - halfWidth;
  const float cornerY = dy - halfHeight;
  return cornerX * cornerX + cornerY * cornerY <= radius * radius;
}

void Rect::merge(const Rect& rect) {
  const float minX = std::min(getMinX(), rect.getMinX());
  const float minY = std::min(getMinY(), rect.getMinY());
  const float maxX = std::max(getMaxX(), rect.getMaxX());
  const float maxY = std::max(getMaxY(), rect.getMaxY());
  setRect(minX, minY, maxX - minX, maxY - minY);
}

Rect Rect::unionWithRect(const Rect& rect) const {
  // Each rectangle's low and high end per axis, whatever the sign of its size.
  const auto low = [](float start, float extent) { return std::min(start, start + extent); };
  const auto high = [](float start, float extent) { return std::max(start, start + extent); };

  const float minX = std::min(low(origin.x, size.width), low(rect.origin.x, rect.size.width));
  const float minY = std::min(low(origin.y, size.height), low(rect.origin.y, rect.size.height));
  const float maxX = std::max(high(origin.x, size.width), high(rect.origin.x, rect.size.width));
  const float maxY = std::max(high(origin.y, size.height), high(rect.origin.y, rect.size.height));
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
