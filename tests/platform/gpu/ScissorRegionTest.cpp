// Regions of a few rectangles: what meets joins, and past the most kept the
// two whose joining adds the least become one; nothing added is ever lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GpuTestContext.h"

namespace gputest {
namespace {

using Rect = mtl::ScissorRect;
using Rects = std::vector<Rect>;

TEST(ScissorRegionTest, AddedRectanglesJoinWhereTheyMeetAndStayFewWhereTheyDoNot) {
  struct Case {
    const char* name;
    Rects added;
    Rects expected;
  };
  const Case cases[] = {
      {"one", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}},
      {"empty ones add nothing", {{1, 2, 0, 4}, {5, 5, 3, 0}}, {}},
      {"the same twice", {{1, 2, 3, 4}, {1, 2, 3, 4}}, {{1, 2, 3, 4}}},
      {"overlapping", {{0, 0, 4, 4}, {2, 2, 4, 4}}, {{0, 0, 6, 6}}},
      {"touching edges", {{0, 0, 4, 4}, {4, 0, 2, 4}}, {{0, 0, 6, 4}}},
      {"apart", {{0, 0, 2, 2}, {10, 10, 2, 2}}, {{0, 0, 2, 2}, {10, 10, 2, 2}}},
      {"a join that meets a third", {{0, 0, 2, 2}, {5, 0, 2, 2}, {1, 0, 5, 1}}, {{0, 0, 7, 2}}},
      // Five apart: the two nearest (the pair at 20 and 24) join.
      {"more than four",
       {{0, 0, 2, 2}, {20, 0, 2, 2}, {24, 0, 2, 2}, {0, 40, 2, 2}, {60, 60, 2, 2}},
       {{0, 0, 2, 2}, {20, 0, 6, 2}, {0, 40, 2, 2}, {60, 60, 2, 2}}},
  };
  for (const Case& c : cases) {
    mtl::ScissorRegion region;
    for (const Rect& rect : c.added) region.add(rect);
    EXPECT_EQ(sortedRects(region), c.expected) << c.name;
    EXPECT_LE(region.rects().size(), mtl::ScissorRegion::kMostRects) << c.name;
    // Every pixel added is inside.
    for (const Rect& rect : c.added) {
      for (size_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (size_t x = rect.x; x < rect.x + rect.width; ++x) {
          const bool held = std::any_of(region.rects().begin(), region.rects().end(), [&](const Rect& r) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
          });
          EXPECT_TRUE(held) << c.name << ": " << x << ", " << y;
        }
      }
    }
  }
}

TEST(ScissorRegionTest, AnIntersectionKeepsThePartsInside) {
  mtl::ScissorRegion region;
  region.add({0, 0, 4, 4});
  region.add({10, 10, 4, 4});
  EXPECT_EQ(sortedRects(region.intersection({2, 2, 10, 10})), (Rects{{2, 2, 2, 2}, {10, 10, 2, 2}}));
  EXPECT_TRUE(region.intersection({5, 5, 4, 4}).empty());
}

}  // namespace
}  // namespace gputest
