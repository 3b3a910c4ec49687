// Which quads fall texel on pixel under a projection and a viewport: a table
// of quads of a 16 x 8 texture under a 2D projection of a 320 x 200 view, one
// world unit a pixel.
#include "engine/renderer/TexelsOnPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr float kTextureWidth = 16;
constexpr float kTextureHeight = 8;

// The corners in a sprite's order: top left, bottom left, top right, bottom right.
std::vector<V3F_C4B_T2F> quad(float left, float bottom, float width, float height, bool flipX = false) {
  const float u0 = flipX ? 1.0f : 0.0f;
  const float u1 = flipX ? 0.0f : 1.0f;
  const auto corner = [](float x, float y, float u, float v) {
    V3F_C4B_T2F vertex{};
    vertex.vertices = Vec3(x, y, 0);
    vertex.texCoords = Tex2F(u, v);
    return vertex;
  };
  return {corner(left, bottom + height, u0, 0), corner(left, bottom, u0, 1),
          corner(left + width, bottom + height, u1, 0), corner(left + width, bottom, u1, 1)};
}

// An orthographic projection of x in [0, 320) and y in [0, 200) onto clip space.
const float kProjection[16] = {2.0f / 320, 0, 0, 0, 0, 2.0f / 200, 0, 0, 0, 0, -0.001f, 0, -1, -1, 0, 1};

TEST(TexelsOnPixelsTest, QuadsHoldOnlyWhereEachTexelFallsOnOnePixelAwayFromItsEdges) {
  const auto mapping = TexelsOnPixels::of(kProjection, 0, 0, 320, 200);
  ASSERT_TRUE(mapping.has_value());
  const float huge = 1e30f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<V3F_C4B_T2F> vertices;
    bool holds;
  };
  std::vector<Case> cases = {
      {"whole pixels", quad(10, 20, 16, 8), true},
      {"a quarter of a pixel", quad(10.25f, 20.75f, 16, 8), true},
      {"flipped", quad(10.25f, 20, 16, 8, true), true},
      {"a centre between two texels across", quad(10.5f, 20, 16, 8), false},
      {"a centre between two texels up", quad(10, 20.5f, 16, 8), false},
      {"scaled", quad(10, 20, 32, 16), false},
      {"one texel short", quad(10, 20, 15, 8), false},
      {"far out", quad(huge, huge, 16, 8), false},
      {"not a number", quad(nan, 20, 16, 8), false},
      {"infinite", quad(inf, 20, 16, 8), false},
  };
  std::vector<V3F_C4B_T2F> turned = quad(10, 20, 16, 8);
  turned[0].vertices.x += 1;
  cases.push_back({"turned", turned, false});
  std::vector<V3F_C4B_T2F> two = quad(10, 20, 16, 8);
  const std::vector<V3F_C4B_T2F> tie = quad(40.5f, 20, 16, 8);
  two.insert(two.end(), tie.begin(), tie.end());
  cases.push_back({"a quad that holds beside one that does not", two, false});
  cases.push_back(
      {"not a whole number of quads", std::vector<V3F_C4B_T2F>(turned.begin(), turned.begin() + 3), false});

  for (const Case& c : cases) {
    EXPECT_EQ(mapping->holdFor(c.vertices.data(), static_cast<int>(c.vertices.size()), kTextureWidth,
                               kTextureHeight),
              c.holds)
        << c.name;
  }
}

TEST(TexelsOnPixelsTest, AProjectionThatTurnsThePlaneHasNoMapping) {
  float turning[16];
  std::copy(std::begin(kProjection), std::end(kProjection), turning);
  turning[1] = 0.001f;
  EXPECT_FALSE(TexelsOnPixels::of(turning, 0, 0, 320, 200).has_value());
  EXPECT_FALSE(TexelsOnPixels::of(kProjection, 0, 0, 0, 200).has_value());
}

}  // namespace
}  // namespace engine
