// AtlasNode: how many tiles fit its texture, the colour with opacity folded
// in on premultiplied textures, and its one quad command.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/2d/AtlasNode.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace scenetest {
namespace {

using engine::AtlasNode;
using engine::Color3B;

class AtlasNodeTest : public DrawingTest {
 protected:
  static engine::Texture2D* texture(uint32_t width, uint32_t height, bool premultiplied) {
    return recordedTexture(width, height, premultiplied);
  }

  // An atlas node of its own, not through the tile-file cache.
  AtlasNode* atlasNode(engine::Texture2D* tiles, int tileWidth, int tileHeight, int items) {
    // Deriving a local type lets the helper construct the node even where the base constructor is
    // protected. The autorelease pool then owns it, so tests do not release it.
    struct Made : AtlasNode {};
    auto* node = new Made();
    node->autorelease();
    EXPECT_TRUE(node->initWithTexture(tiles, tileWidth, tileHeight, items));
    return node;
  }
};

TEST_F(AtlasNodeTest, ItemCountsFollowTheTextureInPointsOrPixels) {
  // Only whole tiles count: 256 / 24 gives 10 with 16 left over, and 64 / 24 gives 2.
  const struct {
    int tile;
    int perRow;
    int perColumn;
  } cases[] = {{16, 16, 4}, {24, 10, 2}};
  for (const auto& c : cases) {
    AtlasNode* node = atlasNode(texture(256, 64, true), c.tile, c.tile, 10);
    EXPECT_EQ(node->getItemsPerRow(), c.perRow) << c.tile;
    EXPECT_EQ(node->getItemsPerColumn(), c.perColumn) << c.tile;
    EXPECT_EQ(node->getQuadsToDraw(), 10);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 10);
  }

  // At a scale of 2 the 512-pixel width is 256 points, which holds 16 tiles of 16.
  director->setContentScaleFactor(2.0f);
  AtlasNode* scaled = atlasNode(texture(512, 128, true), 16, 16, 4);
  EXPECT_EQ(scaled->getItemsPerRow(), 16);
  scaled->setIgnoreContentScaleFactor(true);
  // Counted again after the flag is set, now in pixels: 512 / 16 is 32 and 128 / 16 is 8.
  scaled->calculateMaxItems();
  EXPECT_EQ(scaled->getItemsPerRow(), 32);
  EXPECT_EQ(scaled->getItemsPerColumn(), 8);
}

TEST_F(AtlasNodeTest, APremultipliedTextureFoldsOpacityIntoTheStoredColour) {
  AtlasNode* node = atlasNode(texture(64, 64, true), 16, 16, 4);
  EXPECT_EQ(node->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(node->isOpacityModifyRGB());
  node->setOpacity(128);
  node->setColor(Color3B(200, 100, 50));
  // The qualified call bypasses AtlasNode's own getColor and reads the stored colour: 200 * 128 /
  // 255 is 100, 100 becomes 50 and 50 becomes 25. The plain call returns the colour as it was set.
  EXPECT_EQ(node->Node::getColor(), Color3B(100, 50, 25));
  EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
  // Back to full opacity, the colour set comes back whole.
  node->setOpacity(255);
  EXPECT_EQ(node->Node::getColor(), Color3B(200, 100, 50));
}

TEST_F(AtlasNodeTest, AStraightAlphaTextureStoresColoursUnchanged) {
  AtlasNode* node = atlasNode(texture(64, 64, false), 16, 16, 4);
  EXPECT_EQ(node->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_FALSE(node->isOpacityModifyRGB());
  node->setOpacity(128);
  node->setColor(Color3B(200, 100, 50));
  // Here the opacity of 128 leaves the stored colour alone, so both getters agree.
  EXPECT_EQ(node->Node::getColor(), Color3B(200, 100, 50));
  EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
}

TEST_F(AtlasNodeTest, OnlyAnAtlasWithQuadsIsDrawnAsOneBatch) {
  AtlasNode* node = atlasNode(texture(64, 64, true), 16, 16, 4);
  // The node was made for four items, but its atlas holds no quads yet, so nothing is drawn.
  EXPECT_TRUE(drawFrame(node).empty());

  engine::V3F_C4B_T2F_Quad quad;
  quad.bl.vertices = {0, 0, 0};
  quad.tr.vertices = {16, 16, 0};
  node->getTextureAtlas()->updateQuad(&quad, 0);
  node->getTextureAtlas()->updateQuad(&quad, 1);
  // Lowers the count from four to the two quads filled in. At six indices a quad, one call draws
  // 12.
  node->setQuadsToDraw(2);
  EXPECT_EQ(drawFrame(node), (std::vector<std::string>{"drawElements 3 0 12 0"}));
}

TEST_F(AtlasNodeTest, AMissingTileFileFailsCreation) {
  EXPECT_EQ(AtlasNode::create("no-such-tiles.png", 16, 16, 4), nullptr);
}

}  // namespace
}  // namespace scenetest
