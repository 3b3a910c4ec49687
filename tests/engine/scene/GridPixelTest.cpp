// A subtree drawn through an undeformed grid looks as it does without one:
// the grid's texture comes back to the target the right way up, pixel for pixel.
#include "PixelFixture.h"
#include "engine/2d/Grid3D.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/TiledGrid3D.h"

namespace scenetest {
namespace {

class GridPixelTest : public PixelTest {
 protected:
  // A red 20 × 10 layer at (8, 4), drawn through a 4 × 4 grid of that kind.
  template <class Grid>
  metaltest::Image drawThroughGrid() {
    engine::NodeGrid* node = engine::NodeGrid::create();
    auto* layer = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 20, 10);
    layer->setPosition(8, 4);
    node->addChild(layer);
    Grid* grid = Grid::create(engine::Size(4, 4));
    node->setGrid(grid);
    grid->setActive(true);
    return drawFrame(node);
  }
};

TEST_F(GridPixelTest, AContinuousGridShowsTheSubtreeUnchanged) {
  const metaltest::Image image = drawThroughGrid<engine::Grid3D>();
  EXPECT_TRUE(image.covers(8, kSide - 14, 20, 10, metaltest::kRed, metaltest::kBlack));
}

TEST_F(GridPixelTest, ATiledGridShowsTheSubtreeUnchangedOverItsOwnClearColour) {
  const metaltest::Image image = drawThroughGrid<engine::TiledGrid3D>();
  // Tiles are drawn opaque: around the layer they carry the grid's transparent clear colour.
  EXPECT_TRUE(image.covers(8, kSide - 14, 20, 10, metaltest::kRed, metaltest::kClear));
}

TEST_F(GridPixelTest, AMovedTileCarriesItsPartOfTheImage) {
  engine::NodeGrid* node = engine::NodeGrid::create();
  auto* layer = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 16, 16);
  layer->setPosition(48, 48);
  node->addChild(layer);
  auto* grid = engine::TiledGrid3D::create(engine::Size(4, 4));
  node->setGrid(grid);
  grid->setActive(true);
  // The top-right tile (16 × 16 pixels, all green, drawn last) moves 32 pixels down.
  engine::Quad3 tile = grid->getTile(engine::Vec2(3, 3));
  for (engine::Vec3* corner : {&tile.bl, &tile.br, &tile.tl, &tile.tr}) corner->y -= 32;
  grid->setTile(engine::Vec2(3, 3), tile);
  const metaltest::Image image = drawFrame(node);
  EXPECT_EQ(image.at(56, kSide - 1 - 24), metaltest::kGreen);
  // Where the tile was, nothing is left: the hole shows the clear colour of no tile's texture.
  EXPECT_EQ(image.at(56, kSide - 1 - 56), metaltest::kBlack);
}

}  // namespace
}  // namespace scenetest
