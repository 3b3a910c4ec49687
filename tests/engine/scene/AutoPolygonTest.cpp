// Outlines of opaque pixels: the trace, its reduction, growth and clip, the
// triangulation, and images that do not hold four bytes a pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneGraphFixture.h"
#include "engine/2d/AutoPolygon.h"
#include "engine/renderer/Image.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using engine::AutoPolygon;
using engine::Rect;
using engine::Vec2;

class AutoPolygonTest : public SceneGraphTest {
 protected:
  // Writes a PNG whose pixels are opaque where the predicate holds.
  template <typename Opaque>
  std::string png(const std::string& name, int width, int height, Opaque opaque, bool rgb = false) {
    // Starts as zeros, so green and blue stay 0 and a pixel is transparent until the predicate
    // says otherwise.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        unsigned char* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
        // Red is the same in every pixel; only alpha separates the shape from its surroundings.
        p[0] = 200;
        p[3] = opaque(x, y) ? 255 : 0;
      }
    }
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), width, height, 8));
    const std::string path = folder + name;
    // With rgb set the file is saved without its alpha channel.
    EXPECT_TRUE(image->saveToFile(path, rgb));
    image->release();
    return path;
  }

  std::string square() {
    // Columns and rows 2 to 5 inclusive, a 4 x 4 block in a 10 x 10 image, with rows counted from
    // the top.
    return png("square.png", 10, 10, [](int x, int y) { return x >= 2 && x <= 5 && y >= 2 && y <= 5; });
  }

  std::string folder = halcytest::makeTemporaryFolder("autopolygon");
};

void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
  // Guards the indexing below. A failure leaves only this helper, and the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "point " << i;
    EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "point " << i;
  }
}

TEST_F(AutoPolygonTest, TraceWalksAroundTheOpaqueSquare) {
  AutoPolygon polygon(square());
  // A zero rect stands for the whole image.
  const Rect rect = polygon.getRealRect(Rect::ZERO);
  EXPECT_TRUE(rect.equals(Rect(0, 0, 10, 10)));
  const Vec2 start = polygon.findFirstNoneTransparentPixel(rect, 0);
  // The first opaque pixel is at column 2, row 2. The start is its lower left corner, hence row 3.
  EXPECT_TRUE(start.equals(Vec2(2, 3)));
  const std::vector<Vec2> outline = polygon.trace(rect, 0);
  // Outline points have y pointing up, so a row becomes 10 minus itself. The walk goes down the
  // left side to row 6, which is y 4, then along the bottom, up the right side and back along the
  // top. It ends at the start, row 3, as y 7.
  expectPoints(outline, {{2, 4}, {6, 4}, {6, 8}, {2, 8}, {2, 7}});
  // Five points are too few to reduce: they come back as they were.
  expectPoints(polygon.reduce(outline, rect, 2), outline);
}

TEST_F(AutoPolygonTest, ReduceSimplifiesFromNinePoints) {
  AutoPolygon polygon(square());
  const Rect rect(0, 0, 100, 100);
  std::vector<Vec2> eight;
  // Eight points are still returned untouched, even though they lie on one line; reduction begins
  // at nine.
  for (int i = 0; i < 8; ++i) eight.emplace_back(static_cast<float>(i), 0.0f);
  expectPoints(polygon.reduce(eight, rect, 1), eight);
  // A square with extra points along its sides reduces to its corners.
  const std::vector<Vec2> nine = {{0, 0},  {5, 0},  {10, 0}, {10, 5}, {10, 10},
                                  {5, 10}, {0, 10}, {0, 5},  {0, 1}};
  // The last point, (0, 1), lies on the left side but survives because the ends of the list are
  // kept.
  expectPoints(polygon.reduce(nine, rect, 1), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}});
  // Two points enclose nothing, and the result is empty rather than a copy of the input.
  EXPECT_TRUE(polygon.reduce({{0, 0}, {1, 1}}, rect, 1).empty());
}

TEST_F(AutoPolygonTest, RdpKeepsOnlyTheEndsOfAStraightLine) {
  AutoPolygon polygon(square());
  // The inner points are at distance 0 from the line between the ends, below the 0.5 allowed. In
  // the next call the middle point is 3 away and stays.
  expectPoints(polygon.rdp({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0.5f), {{0, 0}, {4, 4}});
  expectPoints(polygon.rdp({{0, 0}, {2, 3}, {4, 0}}, 0.5f), {{0, 0}, {2, 3}, {4, 0}});
  // A vertical line has no finite slope, so the distance is the difference in x, 3. The horizontal
  // line gives 5 - 1 = 4, and the diagonal one 2 / √2.
  EXPECT_FLOAT_EQ(polygon.perpendicularDistance({3, 5}, {0, 0}, {0, 9}), 3);
  EXPECT_FLOAT_EQ(polygon.perpendicularDistance({3, 5}, {0, 1}, {9, 1}), 4);
  EXPECT_NEAR(polygon.perpendicularDistance({0, 2}, {0, 0}, {2, 2}), 1.4142135f, 1e-6f);
}

TEST_F(AutoPolygonTest, ExpandGrowsTheOutlineAndClipsItToTheRect) {
  AutoPolygon polygon(square());
  const std::vector<Vec2> grown = polygon.expand({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, Rect(0, 0, 10, 10), 1);
  ASSERT_EQ(grown.size(), 4u);
  // Each side moves out by 1, from 2 to 1 and from 6 to 7. The corners are checked without regard
  // to order, since the starting corner may differ.
  for (const Vec2& point : grown) {
    EXPECT_TRUE(point.x == 1 || point.x == 7) << point.x;
    EXPECT_TRUE(point.y == 1 || point.y == 7) << point.y;
  }
  const std::vector<Vec2> clipped =
      polygon.expand({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Rect(0, 0, 10, 10), 2);
  // Unclipped, growing by 2 would reach from -2 to 12.
  for (const Vec2& point : clipped) {
    EXPECT_GE(point.x, 0);
    EXPECT_LE(point.x, 10);
  }
  EXPECT_TRUE(polygon.expand({{0, 0}, {1, 1}}, Rect(0, 0, 10, 10), 1).empty());
}

TEST_F(AutoPolygonTest, TriangulationSharesCornersAndCoversTheArea) {
  AutoPolygon polygon(square());
  // An L shape: concave, so a fan from one corner would spill outside.
  const std::vector<Vec2> outline = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  engine::PolygonInfo info;
  info.adoptTriangles(polygon.triangulate(outline));
  // No vertices are added: the six corners are shared by four triangles, two fewer than the
  // corners. The area is 4 * 2 for the bottom bar plus 2 * 2 for the upright, 12. The absolute
  // value makes the check independent of winding.
  EXPECT_EQ(info.getVertCount(), 6);
  EXPECT_EQ(info.getTrianglesCount(), 4);
  EXPECT_NEAR(std::abs(info.getArea()), 12.0f, 1e-4f);
  for (int i = 0; i < info.getVertCount(); ++i)
    EXPECT_EQ(info.triangles.verts[i].colors, engine::Color4B::WHITE);
  EXPECT_EQ(polygon.triangulate({{0, 0}, {1, 0}}).vertCount, 0);
}

TEST_F(AutoPolygonTest, GeneratedMeshCoversTheOpaquePixelsWithTextureCoordinates) {
  const std::string path = square();
  engine::PolygonInfo info = AutoPolygon::generatePolygon(path, Rect::ZERO, 0.5f, 0);
  EXPECT_EQ(info.filename, path);
  EXPECT_TRUE(info.rect.equals(Rect(0, 0, 10, 10)));
  ASSERT_GT(info.getTrianglesCount(), 0);
  // The 4 x 4 square grown by half a pixel on each side.
  EXPECT_NEAR(std::abs(info.getArea()), 25.0f, 1.0f);
  for (int i = 0; i < info.getVertCount(); ++i) {
    const auto& vertex = info.triangles.verts[i];
    // Vertices have y pointing up while v runs down from the top of the image, hence the flip: the
    // point (6, 4) gets u 0.6 and v 0.6.
    EXPECT_NEAR(vertex.texCoords.u, vertex.vertices.x / 10, 1e-6f);
    EXPECT_NEAR(vertex.texCoords.v, (10 - vertex.vertices.y) / 10, 1e-6f);
  }
}

TEST_F(AutoPolygonTest, TransparentImageGivesAnEmptyMesh) {
  engine::PolygonInfo info =
      AutoPolygon::generatePolygon(png("clear.png", 6, 6, [](int, int) { return false; }), Rect::ZERO, 1, 0);
  EXPECT_EQ(info.getVertCount(), 0);
  // The vertex pointer must be null as well, not just the count zero.
  EXPECT_EQ(info.triangles.verts, nullptr);
}

TEST_F(AutoPolygonTest, ImagesWithoutAlphaAreReadAsOpaqueRgba) {
  // Three bytes a pixel on disk: read four at a time they would run past the end.
  AutoPolygon polygon(png(
      "rgb.png", 7, 5, [](int, int) { return false; }, true));
  ASSERT_EQ(polygon.getWidth(), 7u);
  ASSERT_EQ(polygon.getHeight(), 5u);
  // All 7 * 5 pixels were written with alpha 0, but the file did not keep it, so they read back as
  // opaque.
  for (unsigned int i = 0; i < 35; ++i) EXPECT_EQ(polygon.getAlphaByIndex(i), 255) << "pixel " << i;
  const Vec2 start = polygon.findFirstNoneTransparentPixel(polygon.getRealRect(Rect::ZERO), 0);
  // The first pixel, (0, 0), is already opaque, and the start is again its lower left corner.
  EXPECT_TRUE(start.equals(Vec2(0, 1)));
}

TEST_F(AutoPolygonTest, RectsInPointsAndOutlinesUnderAContentScale) {
  director->setContentScaleFactor(2.0f);
  AutoPolygon polygon(square());
  // Rects are given in points and come back in pixels, so each number doubles.
  EXPECT_TRUE(polygon.getRealRect(Rect(1, 2, 3, 4)).equals(Rect(2, 4, 6, 8)));
  // Outline points are in points: the 10-pixel image is 5 points high.
  expectPoints(polygon.trace(polygon.getRealRect(Rect::ZERO), 0),
               {{1, 2}, {3, 2}, {3, 4}, {1, 4}, {1, 3.5f}});
  engine::V3F_C4B_T2F vertex{};
  vertex.vertices = {1, 2, 0};
  polygon.calculateUV(Rect(2, 0, 6, 10), &vertex, 1);
  // The point is scaled to pixels and the rect's x offset of 2 is added, so u is 0.4. v is flipped
  // within the image height and gives 0.6.
  EXPECT_FLOAT_EQ(vertex.texCoords.u, (1 * 2 + 2) / 10.0f);
  EXPECT_FLOAT_EQ(vertex.texCoords.v, (10 - 2 * 2) / 10.0f);
}

TEST_F(AutoPolygonTest, MissingImageHasNoSize) {
  AutoPolygon polygon(folder + "missing.png");
  EXPECT_EQ(polygon.getWidth(), 0u);
  EXPECT_EQ(polygon.getHeight(), 0u);
  // Generating from an image that failed to load must end with an empty mesh.
  EXPECT_EQ(polygon.generateTriangles().getVertCount(), 0);
}

}  // namespace
}  // namespace scenetest
