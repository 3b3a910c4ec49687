// A few rectangles of a target (origin at the top left), for frames that
// change it in several places: a rectangle added where it meets another
// joins it, and past kMostRects the two whose joining adds the least area
// become one, so a region stays a handful of rectangles holding everything
// added to it. It holds them in place, so making and copying one allocates
// nothing: a frame passes its damage along several times.
#pragma once

#include <array>
#include <cstddef>
#include <span>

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
  std::span<const ScissorRect> rects() const { return {rects_.data(), count_}; }
  bool empty() const { return count_ == 0; }
  bool operator==(const ScissorRegion& other) const;

 private:
  void remove(size_t index);

  // One more than the most kept: a rectangle is added before two are joined.
  std::array<ScissorRect, kMostRects + 1> rects_{};
  size_t count_ = 0;
};

}  // namespace mtl
