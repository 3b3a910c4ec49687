// Colour layers and draw-node shapes on the GPU: the pixels they cover and
// the colours they leave there.
#include "PixelFixture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/LayerRadialGradient.h"

namespace scenetest {
namespace {

using engine::Color4B;
using engine::Color4F;
using metaltest::Rgba;

using LayerPixelTest = PixelTest;

// The rectangle spans y from 4 to 14, so its top row in the image is kSide - 14, which is what
// covers() is given along with the 20 × 10 size. Everything outside has to stay black.
TEST_F(LayerPixelTest, AColourLayerCoversExactlyItsRectangle) {
  engine::Node* root = engine::Node::create();
  engine::LayerColor* layer = engine::LayerColor::create(Color4B(255, 0, 0, 255), 20, 10);
  layer->setPosition(8, 4);
  root->addChild(layer);
  const metaltest::Image image = drawFrame(root);
  // Rows are read top first: the layer's bottom edge at y = 4 is row 60.
  EXPECT_TRUE(image.covers(8, kSide - 14, 20, 10, metaltest::kRed, metaltest::kBlack));
}

// The alpha is 128 / 255 = 0.502, so blue becomes 255 × 0.502 = 128 and the red below keeps 255 ×
// 0.498 = 127. One step of rounding is allowed either way.
TEST_F(LayerPixelTest, AHalfTransparentLayerBlendsWithStraightAlpha) {
  engine::LayerColor* layer = engine::LayerColor::create(Color4B(0, 0, 255, 128), kSide, kSide);
  const metaltest::Image image = drawFrame(layer, metaltest::kRed);
  const Rgba pixel = image.at(10, 10);
  EXPECT_NEAR(pixel.r, 127, 1);
  EXPECT_EQ(pixel.g, 0);
  EXPECT_NEAR(pixel.b, 128, 1);
}

TEST_F(LayerPixelTest, AGradientShowsItsStartColourAtTheTopAndItsEndAtTheBottom) {
  engine::LayerGradient* layer =
      engine::LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
  layer->setContentSize(engine::Size(kSide, kSide));
  const metaltest::Image image = drawFrame(layer);
  // Colours are sampled at pixel centres, half a pixel inside the edge, so the end rows come close
  // to the pure colours without having to equal them.
  const Rgba top = image.at(32, 0);
  const Rgba bottom = image.at(32, kSide - 1);
  EXPECT_GT(top.r, 245);
  EXPECT_LT(top.b, 10);
  EXPECT_LT(bottom.r, 10);
  EXPECT_GT(bottom.b, 245);
  const Rgba middle = image.at(32, 32);
  EXPECT_NEAR(middle.r, 127, 6);
  EXPECT_NEAR(middle.b, 127, 6);
}

TEST_F(LayerPixelTest, ARadialGradientIsPlainInsideItsExpandAndTransparentBeyondItsRadius) {
  // With radius 20 and expand 0.5 the start colour is plain up to 10 pixels from the centre. The
  // pixel at 6 is therefore pure green, while the one at 18 is (18 - 10) / (20 - 10) = 0.8 of the
  // way to blue: green near 51, blue near 204. The pixel (2, 2) lies about 42 away and keeps the
  // background.
  engine::LayerRadialGradient* layer = engine::LayerRadialGradient::create(
      Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255), 20, engine::Vec2(32, 32), 0.5f);
  const metaltest::Image image = drawFrame(layer, metaltest::kRed);
  EXPECT_EQ(image.at(32, 32), metaltest::kGreen);
  EXPECT_EQ(image.at(38, 32), metaltest::kGreen);
  const Rgba rim = image.at(32 + 18, 32);
  EXPECT_LT(rim.g, 80);
  EXPECT_GT(rim.b, 170);
  EXPECT_EQ(image.at(2, 2), metaltest::kRed);
}

TEST_F(LayerPixelTest, DrawNodeShapesFillTheirAreasAndDotsAreRound) {
  engine::DrawNode* node = engine::DrawNode::create();
  node->drawSolidRect({0, 0}, {16, 16}, Color4F(0, 1, 0, 1));
  node->drawDot({40, 40}, 10, Color4F(1, 1, 1, 1));
  node->drawSegment({4, 56}, {60, 56}, 2, Color4F(1, 0, 0, 1));
  const metaltest::Image image = drawFrame(node);

  // The rectangle fills the bottom-left 16 × 16 pixels.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(image.at(x, kSide - 1 - y), metaltest::kGreen) << x << ", " << y;
  // The first pixel past each edge, x = 16 and then y = 16, must be untouched.
  EXPECT_EQ(image.at(16, kSide - 1), metaltest::kBlack);
  EXPECT_EQ(image.at(0, kSide - 17), metaltest::kBlack);

  // The dot: its centre is lit, the corners of its square are cut away.
  EXPECT_EQ(image.at(40, kSide - 41), metaltest::kWhite);
  // The centre of this pixel is 8.5 from the dot's centre on both axes, a distance of 12, beyond
  // the radius of 10. The pixel checked last is 9.5 away along one axis, so it is lit.
  EXPECT_EQ(image.at(31, kSide - 32), metaltest::kBlack);
  EXPECT_EQ(image.at(48, kSide - 49), metaltest::kBlack);
  EXPECT_EQ(image.at(49, kSide - 41), metaltest::kWhite);

  // The segment: 4 pixels thick around y = 56, with round caps past its ends.
  EXPECT_EQ(image.at(30, kSide - 57), metaltest::kRed);
  EXPECT_EQ(image.at(30, kSide - 55), metaltest::kRed);
  EXPECT_EQ(image.at(30, kSide - 60), metaltest::kBlack);
  // Two pixels left of the start at x = 4, on the line's height, lies inside the cap of radius 2;
  // the same column two pixels higher is about 2.9 from the end point and stays black.
  EXPECT_EQ(image.at(2, kSide - 57), metaltest::kRed);
  EXPECT_EQ(image.at(2, kSide - 59), metaltest::kBlack);
}

TEST_F(LayerPixelTest, DrawNodeOpacityScalesThePremultipliedColour) {
  engine::DrawNode* node = engine::DrawNode::create();
  node->drawSolidRect({0, 0}, {kSide, kSide}, Color4F(1, 1, 1, 1));
  node->setOpacity(128);
  const metaltest::Image image = drawFrame(node);
  const Rgba pixel = image.at(20, 20);
  // White at 128 / 255 over black gives 128. Scaling the alpha alone would leave premultiplied
  // white at 255, so this checks that the colour channels are scaled too.
  EXPECT_NEAR(pixel.r, 128, 1);
  EXPECT_NEAR(pixel.g, 128, 1);
}

}  // namespace
}  // namespace scenetest
