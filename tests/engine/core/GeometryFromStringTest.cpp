/*
 * Feeds well-formed and broken text to the geometry parsers and checks that bad structure gives
 * zeros instead of an error; the engine's version string is checked as well.
 */
#include <gtest/gtest.h>

#include "engine/base/EngineVersion.h"
#include "engine/base/GeometryFromString.h"

namespace engine {
namespace {

TEST(GeometryFromStringTest, PointsAndSizes) {
  struct Case {
    const char* text;
    float x;
    float y;
  };
  // Structure and numbers are judged separately. A wrong count of parts or braces zeroes both
  // values, while a bad number only affects itself: "{2x,7}" gives 2 and 7, and "{a,b}" gives two
  // zeros.
  Case cases[] = {
      {"{3,4}", 3, 4},
      {"{ 3 , -4.5 }", 3, -4.5f},
      {"before{3,4}after", 3, 4},
      {"{1.123456789,2}", 1.1234567f, 2},
      {"{a,b}", 0, 0},
      {"{2x,7}", 2, 7},
      {"{3,4,5}", 0, 0},
      {"{,4}", 0, 0},
      {"{3,}", 0, 0},
      {"3,4}", 0, 0},
      {"{{3,4}", 0, 0},
      {"}3,4{", 0, 0},
      {"{}", 0, 0},
      {"{3 4}", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Vec2 point = PointFromString(c.text);
    Size size = SizeFromString(c.text);
    EXPECT_FLOAT_EQ(point.x, c.x);
    EXPECT_FLOAT_EQ(point.y, c.y);
    EXPECT_FLOAT_EQ(size.width, c.x);
    EXPECT_FLOAT_EQ(size.height, c.y);
  }
}

// A rectangle is accepted whole or not at all: one surplus number in either pair yields
// Rect::ZERO, not a partly filled result.
TEST(GeometryFromStringTest, Rectangles) {
  struct Case {
    const char* text;
    Rect rect;
  };
  Case cases[] = {
      {"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
      {"{ {1, 2}, {3, 4} }", Rect(1, 2, 3, 4)},
      {"{{-1.5,2},{30,0.25}}", Rect(-1.5f, 2, 30, 0.25f)},
      {"{{1,2},{3,4}", Rect::ZERO},
      {"{{1,2,3},{3,4}}", Rect::ZERO},
      {"{{1,2}{3,4}}", Rect::ZERO},
      {"{{1,2},{3,4,5}}", Rect::ZERO},
      {"{1,2},{3,4}}}", Rect::ZERO},
      {"", Rect::ZERO},
      {"}}}{", Rect::ZERO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(RectFromString(c.text).equals(c.rect));
  }
}

TEST(GeometryFromStringTest, EngineVersion) { EXPECT_STREQ(engineVersion(), "engine-4.0"); }

}  // namespace
}  // namespace engine
