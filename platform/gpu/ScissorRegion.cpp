#include "platform/gpu/ScissorRegion.h"

namespace mtl {
namespace {

size_t areaOf(const ScissorRect& rect) { return rect.width * rect.height; }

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
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (!meet(rects_[i], joined)) continue;
      joined = joined.boundingUnion(rects_[i]);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
  }
  rects_.push_back(joined);
  while (rects_.size() > kMostRects) {
    size_t bestA = 0, bestB = 1, bestGrowth = SIZE_MAX;
    for (size_t a = 0; a < rects_.size(); ++a) {
      for (size_t b = a + 1; b < rects_.size(); ++b) {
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
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // Joined, it may meet others.
    add(both);
  }
}

void ScissorRegion::add(const ScissorRegion& other) {
  for (const ScissorRect& rect : other.rects_) add(rect);
}

ScissorRegion ScissorRegion::intersection(const ScissorRect& bounds) const {
  ScissorRegion inside;
  for (const ScissorRect& rect : rects_) inside.add(rect.intersection(bounds));
  return inside;
}

}  // namespace mtl
