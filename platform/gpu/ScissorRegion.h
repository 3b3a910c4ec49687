// A few rectangles of a target (origin at the top left), for frames that
// change it in several places: a rectangle added where it meets another
// joins it, and past kMostRects the two whose joining adds the least area
// become one, so a region stays a handful of rectangles holding everything
// added to it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gpu/Types.h"

namespace mtl {

class ScissorRegion {
 public:
  static constexpr size_t kMostRects = 4;

  ScissorRegion() = default;
  explicit ScissorRegion(const ScissorRect& rect) { add(rect); }

  void add(const ScissorRect& rect);
  void add(const ScissorRegion& other);
  // The parts inside the rectangle.
  ScissorRegion intersection(const ScissorRect& bounds) const;
  const std::vector<ScissorRect>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  bool operator==(const ScissorRegion&) const = default;

 private:
  std::vector<ScissorRect> rects_;
};

}  // namespace mtl
