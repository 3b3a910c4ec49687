// ProgressTimer: the radial fan and the bar strips built from the sprite's
// quad, clamping, and when the geometry is rebuilt.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"

namespace scenetest {
namespace {

using engine::ProgressTimer;
using engine::Vec2;

class ProgressTimerTest : public DrawingTest {
 protected:
  // A timer over a 100 × 100 sprite: alpha points map to positions × 100.
  ProgressTimer* timer() {
    return ProgressTimer::create(engine::Sprite::createWithTexture(recordedTexture(100, 100, true)));
  }
};

// The vertices' positions, in alpha points.
std::vector<Vec2> alphaPoints(const ProgressTimer* timer) {
  std::vector<Vec2> points;
  // The factor undoes the 100-unit side of the sprite from timer(); a sprite of another size would
  // need another factor.
  for (const auto& vertex : timer->getVertexData()) points.push_back(vertex.vertices * 0.01f);
  return points;
}

void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
  // A failed ASSERT leaves only this helper, so the loop never reads past the shorter list, but
  // the calling test carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "vertex " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "vertex " << i;
  }
}

struct RadialCase {
  const char* name;
  float percentage;
  bool reversed;
  std::vector<Vec2> fan;  // centre, top middle, corners passed, hit
};

class ProgressTimerRadialTest : public ProgressTimerTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(ProgressTimerRadialTest, TheFanSweepsFromTheTopMiddle) {
  const RadialCase& c = GetParam();
  ProgressTimer* radial = timer();
  // The direction goes first because changing it empties the geometry, and the percentage set next
  // builds it.
  radial->setReverseDirection(c.reversed);
  radial->setPercentage(c.percentage);
  expectPoints(alphaPoints(radial), c.fan);
  // Triangles (0, i + 2, i + 1), one per edge reached.
  const auto& indices = radial->getIndexData();
  // A fan of n points is the centre and n - 1 points on the rim, which gives n - 2 triangles. The
  // quarter sweep has 4 points, so 2 triangles and 6 indices.
  ASSERT_EQ(indices.size(), 3 * (c.fan.size() - 2));
  for (size_t i = 0; i + 2 < c.fan.size(); ++i) {
    EXPECT_EQ(indices[i * 3], 0);
    EXPECT_EQ(indices[i * 3 + 1], i + 2);
    EXPECT_EQ(indices[i * 3 + 2], i + 1);
  }
}

// The percentage is a share of the full turn, clockwise unless reversed. 25 turns 90 degrees,
// passes the corner (1, 1) and hits the right edge at (1, 0.5). 12.5 turns 45 degrees and hits
// that corner itself, which must appear once and not as both corner and hit. 100 passes all four
// corners and ends where it began, so (0.5, 1) is listed twice: 7 points, 5 triangles.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, ProgressTimerRadialTest,
    ::testing::Values(RadialCase{"quarter", 25, false, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
                      RadialCase{"half", 50, false, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
                      RadialCase{"quarter_reversed", 25, true, {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
                      RadialCase{"eighth", 12.5f, false, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}}},
                      RadialCase{"whole",
                                 100,
                                 false,
                                 {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTimerTest, TextureCoordinatesFollowTheSpritesQuad) {
  ProgressTimer* radial = timer();
  radial->setPercentage(25);
  // The sprite's texture rows run downward: v = 1 - alpha.y.
  const auto& corner = radial->getVertexData()[2];
  EXPECT_FLOAT_EQ(corner.texCoords.u, 1.0f);
  EXPECT_FLOAT_EQ(corner.texCoords.v, 0.0f);
  // The hit follows the centre, the top middle and the corner. It lies at (1, 0.5), halfway down
  // the right edge, so v = 1 - 0.5.
  const auto& hit = radial->getVertexData()[3];
  EXPECT_FLOAT_EQ(hit.texCoords.u, 1.0f);
  EXPECT_FLOAT_EQ(hit.texCoords.v, 0.5f);
}

TEST_F(ProgressTimerTest, ABarGrowsFromItsMidpointAlongTheChangingAxis) {
  ProgressTimer* bar = timer();
  bar->setType(ProgressTimer::Type::BAR);
  bar->setMidpoint(Vec2(0, 0.5f));
  bar->setBarChangeRate(Vec2(1, 0));
  bar->setPercentage(30);
  // With the midpoint on the left edge and change only along x, 30 percent spans x from 0 to 0.3
  // at full height. The points alternate between top and bottom, the order a triangle strip needs
  // to fill the rectangle.
  expectPoints(alphaPoints(bar), {{0, 1}, {0, 0}, {0.3f, 1}, {0.3f, 0}});
  EXPECT_EQ(bar->getFirstCommand().getDrawType(), engine::CustomCommand::DrawType::ARRAY);
  EXPECT_EQ(bar->getFirstCommand().getPrimitiveType(), engine::backend::PrimitiveType::TRIANGLE_STRIP);
}

TEST_F(ProgressTimerTest, AReversedBarShowsTwoStripsAroundTheBox) {
  ProgressTimer* bar = timer();
  bar->setType(ProgressTimer::Type::BAR);
  bar->setReverseDirection(true);
  bar->setPercentage(50);
  // At 50 percent the box spans half of each axis around the centre, 0.25 to 0.75. The first four
  // points join the left edge of the sprite to the box, the last four join the box to the right
  // edge.
  expectPoints(
      alphaPoints(bar),
      {{0, 1}, {0, 0}, {0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}, {1, 1}, {1, 0}});
  // Each strip has its own draw, since one strip through all eight points would also cover the box
  // between them.
  EXPECT_EQ(drawFrame(bar), (std::vector<std::string>{"drawArrays 4 0 4", "drawArrays 4 0 4"}));

  bar->setBarChangeRate(Vec2(1, 0));
  bar->setPercentage(60);
  // Points 2 to 5 are the sides of the box. A rate of 0 along y keeps it at full height, and 60
  // percent of the width around 0.5 runs from 0.2 to 0.8.
  expectPoints({alphaPoints(bar)[2], alphaPoints(bar)[3], alphaPoints(bar)[4], alphaPoints(bar)[5]},
               {{0.2f, 1}, {0.2f, 0}, {0.8f, 1}, {0.8f, 0}});
}

TEST_F(ProgressTimerTest, MidpointsAndPercentagesAreClamped) {
  ProgressTimer* radial = timer();
  radial->setMidpoint(Vec2(-1, 2));
  // Each coordinate is clamped to 0..1 by itself: -1 becomes 0 and 2 becomes 1.
  EXPECT_TRUE(radial->getMidpoint().equals(Vec2(0, 1)));
  radial->setPercentage(-5);
  EXPECT_EQ(radial->getPercentage(), 0.0f);
  radial->setPercentage(250);
  EXPECT_EQ(radial->getPercentage(), 100.0f);
}

TEST_F(ProgressTimerTest, OnlyAChangedPercentageRebuildsTheGeometry) {
  ProgressTimer* radial = timer();
  radial->setPercentage(0);
  EXPECT_TRUE(radial->getVertexData().empty());
  EXPECT_TRUE(drawFrame(radial).empty());

  auto uploads = [&] { return device->log.matching("updateSubData vb").size(); };
  radial->setPercentage(100);
  // Drops the uploads made by the first change to 100, so the counts below cover only the calls
  // after this line.
  device->log.clear();
  radial->setPercentage(100);
  EXPECT_EQ(uploads(), 0u);
  // 150 is stored as 100, so it differs from the stored value every time.
  radial->setPercentage(150);
  radial->setPercentage(150);
  EXPECT_EQ(uploads(), 2u);
}

TEST_F(ProgressTimerTest, ChangingTypeOrDirectionEmptiesTheGeometryUntilTheNextUpdate) {
  ProgressTimer* radial = timer();
  radial->setPercentage(40);
  ASSERT_FALSE(radial->getVertexData().empty());
  radial->setReverseDirection(true);
  EXPECT_TRUE(radial->getVertexData().empty());
  // The value has to differ from 40: setting the same percentage again would be skipped and the
  // geometry would stay empty.
  radial->setPercentage(41);
  EXPECT_FALSE(radial->getVertexData().empty());
  radial->setType(ProgressTimer::Type::BAR);
  EXPECT_TRUE(radial->getVertexData().empty());
  EXPECT_TRUE(drawFrame(radial).empty());
}

TEST_F(ProgressTimerTest, AFanIsDrawnAsIndexedTrianglesWithTheSpritesTexture) {
  ProgressTimer* radial = timer();
  radial->setPercentage(50);
  // Half a turn gives 5 points, hence 3 triangles and 9 indices in a single draw.
  EXPECT_EQ(drawFrame(radial), (std::vector<std::string>{"drawElements 3 0 9 0"}));
  // A source factor of ONE takes the colour as it is, without scaling it by alpha, which suits
  // premultiplied colours.
  EXPECT_EQ(radial->getFirstCommand().getPipelineDescriptor().blendDescriptor.sourceRGBBlendFactor,
            engine::backend::BlendFactor::ONE);
}

}  // namespace
}  // namespace scenetest
