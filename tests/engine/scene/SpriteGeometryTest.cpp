// Texture coordinates and vertex positions of sprite quads (plain, rotated,
// flipped and trimmed frames) and the nine-slice vertex grid.
#include <cmath>

#include "SpriteFixture.h"
#include "engine/2d/SpriteFrame.h"

namespace scenetest {
namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// One row of the table: how the sprite is turned and flipped, and the corners that must result.
struct TexCoordCase {
  const char* name;
  bool rotated;
  bool flippedX;
  bool flippedY;
  Corners expected;  // bottom-left, bottom-right, top-left, top-right
};

// Size of the texture under test. Expected values are written as pixel / size, so the table can be
// read in pixels.
constexpr float W = 256, H = 128;

// All rows use the rect (10, 20, 30, 40). Unrotated, it covers x 10 to 40 and y 20 to 60, and
// since v grows downwards the bottom corners have 60. Rotated, width and height change places on
// the texture: x 10 to 50, y 20 to 50. A flip swaps the sprite's left and right or its top and
// bottom, so on a rotated region flipping x exchanges 20 and 50 in v.
const TexCoordCase kTexCoordCases[] = {
    {"plain",
     false,
     false,
     false,
     {{{10 / W, 60 / H}, {40 / W, 60 / H}, {10 / W, 20 / H}, {40 / W, 20 / H}}}},
    {"flipped x",
     false,
     true,
     false,
     {{{40 / W, 60 / H}, {10 / W, 60 / H}, {40 / W, 20 / H}, {10 / W, 20 / H}}}},
    {"flipped y",
     false,
     false,
     true,
     {{{10 / W, 20 / H}, {40 / W, 20 / H}, {10 / W, 60 / H}, {40 / W, 60 / H}}}},
    {"rotated",
     true,
     false,
     false,
     {{{10 / W, 20 / H}, {10 / W, 50 / H}, {50 / W, 20 / H}, {50 / W, 50 / H}}}},
    {"rotated flipped x",
     true,
     true,
     false,
     {{{10 / W, 50 / H}, {10 / W, 20 / H}, {50 / W, 50 / H}, {50 / W, 20 / H}}}},
    {"rotated flipped y",
     true,
     false,
     true,
     {{{50 / W, 20 / H}, {50 / W, 50 / H}, {10 / W, 20 / H}, {10 / W, 50 / H}}}},
};

TEST_F(SpriteTest, TextureCoordinatesFollowRectRotationAndFlips) {
  auto* tex = texture(256, 128);
  for (const auto& c : kTexCoordCases) {
    SCOPED_TRACE(c.name);
    Sprite* sprite = Sprite::createWithTexture(tex, Rect(10, 20, 30, 40), c.rotated);
    ASSERT_NE(sprite, nullptr);
    // A copy, not a reference: the flips below change the sprite's own quad, and the positions
    // must be compared with their earlier state.
    const auto before = sprite->getQuad();
    sprite->setFlippedX(c.flippedX);
    sprite->setFlippedY(c.flippedY);
    expectUvs(sprite->getQuad(), c.expected);
    // Flipping moves texture coordinates only.
    expectPositions(sprite->getQuad(), {{{before.bl.vertices.x, before.bl.vertices.y},
                                         {before.br.vertices.x, before.br.vertices.y},
                                         {before.tl.vertices.x, before.tl.vertices.y},
                                         {before.tr.vertices.x, before.tr.vertices.y}}});
  }
}

// At a scale of 2 the point rect (5, 10, 15, 20) is the pixel rect (10, 20, 30, 40), the one used
// in the table. The first table row must therefore remain the plain case. The content size stays
// in points.
TEST_F(SpriteTest, TextureCoordinatesUsePixelsUnderAContentScale) {
  director->setContentScaleFactor(2.0f);
  Sprite* sprite = Sprite::createWithTexture(texture(256, 128), Rect(5, 10, 15, 20));
  expectUvs(sprite->getQuad(), kTexCoordCases[0].expected);
  EXPECT_TRUE(sprite->getContentSize().equals(Size(15, 20)));
}

TEST_F(SpriteTest, PlainQuadSpansTheRectFromTheOrigin) {
  Sprite* sprite = Sprite::createWithTexture(texture(256, 128), Rect(10, 20, 30, 40));
  // The rect's origin, (10, 20), only selects the texture region; the quad itself starts at zero.
  expectPositions(sprite->getQuad(), {{{0, 0}, {30, 0}, {0, 40}, {30, 40}}});
  // Content size doubles the quad; nothing else moves.
  sprite->setContentSize(Size(60, 80));
  // 60 / 30 and 80 / 40 both give 2.
  EXPECT_TRUE(sprite->getStretchFactor().equals(Vec2(2, 2)));
  expectPositions(sprite->getQuad(), {{{0, 0}, {60, 0}, {0, 80}, {60, 80}}});
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
  auto* frame = engine::SpriteFrame::createWithTexture(texture(128, 128), Rect(0, 0, 60, 80), false,
                                                       Vec2(5, -3), Size(100, 100));
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->getContentSize().equals(Size(100, 100)));
  // The trimmed rect is centred in the untrimmed size and then moved by the offset: (100 - 60) / 2
  // + 5 = 25 and (100 - 80) / 2 - 3 = 7. The far corner is 25 + 60 = 85 and 7 + 80 = 87.
  EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(25, 7)));
  expectPositions(sprite->getQuad(), {{{25, 7}, {85, 7}, {25, 87}, {85, 87}}});
  sprite->setFlippedX(true);
  // A flip reverses the sign of the offset on its axis: 20 - 5 = 15 for x and, further down, 10 +
  // 3 = 13 for y. Without it the trimmed image would not mirror about the centre of the full size.
  EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(15, 7)));
  expectPositions(sprite->getQuad(), {{{15, 7}, {75, 7}, {15, 87}, {75, 87}}});
  sprite->setFlippedY(true);
  EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(15, 13)));
}

TEST_F(SpriteTest, DisabledStretchCentresTheUnscaledImage) {
  Sprite* sprite = Sprite::createWithTexture(texture(64, 64), Rect(0, 0, 30, 40));
  sprite->setContentSize(Size(60, 80));
  sprite->setStretchEnabled(false);
  // The image keeps its 30 x 40 and the spare room is halved: (60 - 30) / 2 = 15 and (80 - 40) / 2
  // = 20.
  expectPositions(sprite->getQuad(), {{{15, 20}, {45, 20}, {15, 60}, {45, 60}}});
}

// ---- Nine-slice ----

class NineSliceTest : public SpriteTest {
 protected:
  // A 100 x 50 image filling its texture, centre (0.25, 0.2, 0.5, 0.6) from the top left.
  Sprite* nineSlice(bool rotated = false) {
    // A rotated region lies on its side, so the texture that it fills exactly is 50 x 100.
    auto* tex = rotated ? texture(50, 100) : texture(100, 50);
    Sprite* sprite = Sprite::createWithTexture(tex, Rect(0, 0, 100, 50), rotated);
    sprite->setCenterRectNormalized(Rect(0.25f, 0.2f, 0.5f, 0.6f));
    return sprite;
  }

  // Vertices are stored row by row from the bottom, four to a row, so row 1, column 2 is vertex 6.
  // Use it only while the sprite is in nine-slice mode: a plain quad has four vertices, and higher
  // indices would run past them.
  static const engine::V3F_C4B_T2F& grid(Sprite* sprite, int row, int column) {
    return sprite->getPolygonInfo().triangles.verts[4 * row + column];
  }

  // Four x values and four y values are enough, since every vertex in a column shares its x and
  // every vertex in a row its y.
  static void expectGridPositions(Sprite* sprite, const float (&xs)[4], const float (&ys)[4]) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(testing::Message() << "grid row " << row << ", column " << column);
        EXPECT_NEAR(grid(sprite, row, column).vertices.x, xs[column], 1e-4f);
        EXPECT_NEAR(grid(sprite, row, column).vertices.y, ys[row], 1e-4f);
      }
    }
  }

  // Takes full 4 x 4 tables, because on a rotated region u changes with the row and v with the
  // column.
  static void expectGridUvs(Sprite* sprite, const float (&us)[4][4], const float (&vs)[4][4]) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(testing::Message() << "grid row " << row << ", column " << column);
        EXPECT_NEAR(grid(sprite, row, column).texCoords.u, us[row][column], 1e-6f);
        EXPECT_NEAR(grid(sprite, row, column).texCoords.v, vs[row][column], 1e-6f);
      }
    }
  }
};

TEST_F(NineSliceTest, CentreRectIsStoredFromTheBottomAndReadBackFromTheTop) {
  Sprite* sprite = nineSlice();
  EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
  const Rect back = sprite->getCenterRectNormalized();
  EXPECT_FLOAT_EQ(back.origin.x, 0.25f);
  // Reading back turns the stored bottom edge into a distance from the top, 1 - 0.2 - 0.6 = 0.2.
  // The subtraction rounds, so an exact comparison would be too strict.
  EXPECT_NEAR(back.origin.y, 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(back.size.width, 0.5f);
  EXPECT_FLOAT_EQ(back.size.height, 0.6f);
  // Scaled by the 100 x 50 image: 0.25 x 100 = 25, 0.2 x 50 = 10, 0.5 x 100 = 50 and 0.6 x 50 =
  // 30.
  const Rect inPoints = sprite->getCenterRect();
  EXPECT_NEAR(inPoints.origin.x, 25, 1e-4f);
  EXPECT_NEAR(inPoints.origin.y, 10, 1e-4f);
  EXPECT_NEAR(inPoints.size.width, 50, 1e-4f);
  EXPECT_NEAR(inPoints.size.height, 30, 1e-4f);
  // Four lines each way give 16 shared vertices, and the nine cells between them take two
  // triangles each.
  EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 16);
  EXPECT_EQ(sprite->getPolygonInfo().getTrianglesCount(), 18);
}

TEST_F(NineSliceTest, StretchedGridKeepsBordersAndStretchesTheCentre) {
  Sprite* sprite = nineSlice();
  sprite->setContentSize(Size(200, 100));
  // Only the centre stretches. The side borders take 25 + 25, so (200 - 50) / 50 = 3; top and
  // bottom take 10 + 10, so (100 - 20) / 30 = 2.6667. The inner lines then fall at 25 and 25 + 150
  // = 175 across, and at 10 and 90 upwards.
  EXPECT_FLOAT_EQ(sprite->getStretchFactor().x, 3.0f);
  EXPECT_FLOAT_EQ(sprite->getStretchFactor().y, 2.6666665f);
  expectGridPositions(sprite, {0, 25, 175, 200}, {0, 9.999999f, 90, 100});
  // Texture lines: u at 0, 1/4, 3/4, 1; v from the bottom of the rect up.
  const float us[4][4] = {{0, .25f, .75f, 1}, {0, .25f, .75f, 1}, {0, .25f, .75f, 1}, {0, .25f, .75f, 1}};
  const float vs[4][4] = {{1, 1, 1, 1}, {.8f, .8f, .8f, .8f}, {.2f, .2f, .2f, .2f}, {0, 0, 0, 0}};
  expectGridUvs(sprite, us, vs);
}

TEST_F(NineSliceTest, NarrowContentSharesItsWidthBetweenTheBorders) {
  Sprite* sprite = nineSlice();
  sprite->setContentSize(Size(40, 50));
  // The borders need 50 but only 40 is there, so the centre shrinks to nothing and each border
  // gets half, 20. Both inner columns then meet at x = 20. The height equals the image's own, so
  // the rows keep their natural places.
  EXPECT_EQ(sprite->getStretchFactor().x, 0.0f);
  expectGridPositions(sprite, {0, 20, 20, 40}, {0, 9.999999f, 40, 50});
}

TEST_F(NineSliceTest, FlippedGridMirrorsCellsOntoTheOtherSide) {
  Sprite* sprite = nineSlice();
  sprite->setContentSize(Size(200, 100));
  sprite->setFlippedX(true);
  // Both side borders are 25 wide, so mirroring leaves the grid lines where they were, and the
  // flip shows in the texture coordinates alone.
  expectGridPositions(sprite, {0, 25, 175, 200}, {0, 9.999999f, 90, 100});
  // The left border's texture now shows on the right.
  const float us[4][4] = {{1, .75f, .25f, 0}, {1, .75f, .25f, 0}, {1, .75f, .25f, 0}, {1, .75f, .25f, 0}};
  const float vs[4][4] = {{1, 1, 1, 1}, {.8f, .8f, .8f, .8f}, {.2f, .2f, .2f, .2f}, {0, 0, 0, 0}};
  expectGridUvs(sprite, us, vs);
}

TEST_F(NineSliceTest, RotatedRegionMapsRowsAlongTextureColumns) {
  Sprite* sprite = nineSlice(true);
  sprite->setContentSize(Size(200, 100));
  expectGridPositions(sprite, {0, 25, 175, 200}, {0, 9.999999f, 90, 100});
  // Turned a quarter: the sprite's rows run along texture x, its columns down texture y.
  const float us[4][4] = {{0, 0, 0, 0}, {.2f, .2f, .2f, .2f}, {.8f, .8f, .8f, .8f}, {1, 1, 1, 1}};
  const float vs[4][4] = {{0, .25f, .75f, 1}, {0, .25f, .75f, 1}, {0, .25f, .75f, 1}, {0, .25f, .75f, 1}};
  expectGridUvs(sprite, us, vs);
}

TEST_F(NineSliceTest, WholeCentreReturnsToAQuadAndPolygonsIgnoreCentres) {
  Sprite* sprite = nineSlice();
  // A centre that covers the whole image leaves no borders, so the sprite goes back to four
  // vertices.
  sprite->setCenterRectNormalized(Rect(0, 0, 1, 1));
  EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
  EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 4);
  // In quad mode the triangles point straight into the sprite's own quad, so a change to the quad
  // needs no second copy.
  EXPECT_EQ(sprite->getPolygonInfo().triangles.verts,
            reinterpret_cast<const engine::V3F_C4B_T2F*>(&sprite->getQuad()));

  // The polygon comes first, to show that a later centre rect cannot pull the sprite out of
  // polygon mode.
  sprite->setPolygonInfo(engine::PolygonInfo());
  sprite->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
  EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
}

// The grid has its own vertices apart from the quad, so a new colour must be written to all 16 of
// them.
TEST_F(NineSliceTest, ColourChangesReachTheGrid) {
  Sprite* sprite = nineSlice();
  sprite->setColor(engine::Color3B(10, 20, 30));
  for (int i = 0; i < 16; ++i) {
    const auto& colour = sprite->getPolygonInfo().triangles.verts[i].colors;
    EXPECT_EQ(colour, engine::Color4B(10, 20, 30, 255)) << "vertex " << i;
  }
}

// With v as a cell's lower left vertex, 4 x row + column, its triangles are (v+4, v, v+5) and
// (v+1, v+5, v). Cell (0,0) has v = 0 and cell (2,2) has v = 10.
TEST_F(NineSliceTest, IndexListCoversEachCellWithTwoTriangles) {
  Sprite* sprite = nineSlice();
  const unsigned short* indices = sprite->getPolygonInfo().triangles.indices;
  // Cell (0,0) and cell (2,2).
  const unsigned short first[6] = {4, 0, 5, 1, 5, 0};
  const unsigned short last[6] = {14, 10, 15, 11, 15, 10};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(indices[i], first[i]);
    // Each cell takes six indices and the last one follows eight others, so it starts at 8 x 6 =
    // 48.
    EXPECT_EQ(indices[48 + i], last[i]);
  }
}

// A centre in points has to be divided by the untrimmed size to become normalised. An empty sprite
// has none, so the call must change nothing rather than divide by zero.
TEST_F(NineSliceTest, CentreInPointsIsIgnoredWithoutAnUntrimmedSize) {
  Sprite* sprite = Sprite::create();
  sprite->setCenterRect(Rect(1, 1, 1, 1));
  EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
}

}  // namespace
}  // namespace scenetest
