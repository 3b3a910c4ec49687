/*
 * Keeps a region's rectangles apart: once add() returns, no two overlap or touch, and at most
 * kMostRects remain. Intersecting and adding another region go through the same add(), so they
 * keep that rule too.
 */
#include "platform/gpu/ScissorRegion.h"

#include <algorithm>

namespace mtl {
namespace {

size_t areaOf(const ScissorRect& rect) { return rect.width * rect.height; }

// Shared edges count: x 0 with width 10 meets x 10 if the rows meet too.
bool meet(const ScissorRect& a, const ScissorRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

void ScissorRegion::add(const ScissorRect& rect) {
  if (rect.empty()) return;
  ScissorRect joined = rect;
  // What the new one meets joins it, and what the joined one then meets too.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < count_; ++i) {
      if (!meet(rects_[i], joined)) continue;
      joined = joined.boundingUnion(rects_[i]);
      remove(i);
      merged = true;
      // remove() shifted the indices and joined has grown, so the scan starts over. Each merge
      // takes one rectangle out, which bounds the loop.
      break;
    }
  }
  rects_[count_++] = joined;
  while (count_ > kMostRects) {
    size_t bestA = 0, bestB = 1, bestGrowth = SIZE_MAX;
    for (size_t a = 0; a < count_; ++a) {
      for (size_t b = a + 1; b < count_; ++b) {
        // Stored rectangles do not overlap, so the unsigned subtraction cannot wrap. Two 10 by 10
        // squares at x 0 and x 20 in one row cost 300 - 100 - 100 = 100.
        const size_t growth =
            areaOf(rects_[a].boundingUnion(rects_[b])) - areaOf(rects_[a]) - areaOf(rects_[b]);
        if (growth < bestGrowth) {
          bestGrowth = growth;
          bestA = a;
          bestB = b;
        }
      }
    }
    const ScissorRect both = rects_[bestA].boundingUnion(rects_[bestB]);
    // The higher index goes first; removing bestA first would shift bestB down by one.
    remove(bestB);
    remove(bestA);
    // Joined, it may meet others.
    add(both);
  }
}

void ScissorRegion::add(const ScissorRegion& other) {
  for (const ScissorRect& rect : other.rects()) add(rect);
}

bool ScissorRegion::operator==(const ScissorRegion& other) const {
  return std::ranges::equal(rects(), other.rects());
}

void ScissorRegion::remove(size_t index) {
  std::copy(rects_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
            rects_.begin() + static_cast<std::ptrdiff_t>(count_), rects_.begin() + static_cast<std::ptrdiff_t>(index));
  --count_;
}

ScissorRegion ScissorRegion::intersection(const ScissorRect& bounds) const {
  ScissorRegion inside;
  for (const ScissorRect& rect : rects()) inside.add(rect.intersection(bounds));
  return inside;
}

}  // namespace mtl
