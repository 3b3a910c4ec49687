// Tiled actions seen on screen: a green square drawn through the grid that a
// tiled action deforms, read back pixel by pixel.
#include "engine/2d/LayerColor.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/SplitCols.h"
#include "engine/2d/TurnOffTiles.h"
#include "engine/scene/PixelFixture.h"

namespace scenetest {
namespace {

class TiledGridPixelTest : public PixelTest {
 protected:
  // A green layer over the whole 64 × 64 target inside a NodeGrid.
  engine::NodeGrid* greenSquare() {
    engine::NodeGrid* node = engine::NodeGrid::create();
    node->addChild(engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), kSide, kSide));
    return node;
  }
};

TEST_F(TiledGridPixelTest, TurnedOffTilesLeaveHoles) {
  engine::NodeGrid* node = greenSquare();
  auto* action = engine::TurnOffTiles::create(1, engine::Size(4, 4), 3);
  action->startWithTarget(node);
  action->update(0.0f);
  EXPECT_TRUE(drawFrame(node).covers(0, 0, kSide, kSide, metaltest::kGreen, metaltest::kBlack));

  // Half the tiles are off: the first eight of the order.
  action->update(0.5f);
  const metaltest::Image half = drawFrame(node);
  int dark = 0;
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      // The tile's centre; rows of the image run from the top.
      dark += half.at(x * 16 + 8, kSide - 1 - (y * 16 + 8)) == metaltest::kBlack ? 1 : 0;
    }
  }
  EXPECT_EQ(dark, 8);
  const uint32_t first = action->getTilesOrder()[0];
  EXPECT_EQ(half.at(static_cast<int>(first / 4) * 16 + 8, kSide - 1 - (static_cast<int>(first % 4) * 16 + 8)),
            metaltest::kBlack);

  action->update(1.0f);
  EXPECT_EQ(drawFrame(node).at(32, 32), metaltest::kBlack);
}

TEST_F(TiledGridPixelTest, SplitColumnsSlideApart) {
  engine::NodeGrid* node = greenSquare();
  auto* action = engine::SplitCols::create(1, 2);
  action->startWithTarget(node);
  // A quarter of the window height: the left column drops 16 pixels, the right one rises 16.
  action->update(0.25f);
  const metaltest::Image image = drawFrame(node);
  EXPECT_EQ(image.at(16, 8), metaltest::kBlack);  // top of the left column, emptied
  EXPECT_EQ(image.at(16, kSide - 8), metaltest::kGreen);
  EXPECT_EQ(image.at(48, 8), metaltest::kGreen);
  EXPECT_EQ(image.at(48, kSide - 8), metaltest::kBlack);  // bottom of the right column, emptied
}

}  // namespace
}  // namespace scenetest
