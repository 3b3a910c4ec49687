// Batch nodes: atlas capacity and growth, the atlas order that follows the
// scene graph, removal, hidden sprites and the one quad command.
#include "SpriteFixture.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace scenetest {
namespace {

using engine::Rect;
using engine::Sprite;
using engine::SpriteBatchNode;
using engine::Vec2;

// Lets tests see whether the batch will re-order its atlas.
class OpenBatch : public SpriteBatchNode {
 public:
  // Builds the subclass by hand, as the inherited create functions would return a plain batch. The
  // result is autoreleased like theirs, so a caller that needs it beyond the pool's next clearing
  // must retain it.
  static OpenBatch* make(engine::Texture2D* texture, int64_t capacity) {
    auto* batch = new OpenBatch();
    EXPECT_TRUE(batch->initWithTexture(texture, capacity));
    batch->autorelease();
    return batch;
  }
  // True from a change of order until the next visit has sorted the atlas.
  bool reorderPending() const { return _reorderChildDirty; }
};

class SpriteBatchNodeTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    sheet = texture(64, 64);
  }

  // A sprite of the batch texture, told apart by its position.
  Sprite* sprite(float x) {
    // Sprites are 8 wide and anchored at their centre, so the left edge lies at x - 4; the
    // expected vertex positions below are built from that.
    Sprite* made = Sprite::createWithTexture(sheet, Rect(0, 0, 8, 8));
    made->setPosition(Vec2(x, 0));
    return made;
  }

  // Returns a copy, so a later visit does not change an order already taken.
  static std::vector<Sprite*> order(SpriteBatchNode* batch) { return batch->getDescendants(); }

  // Each descendant's atlas index is its place, and the atlas holds its quad there.
  static void expectAtlasMatches(SpriteBatchNode* batch) {
    const auto& descendants = batch->getDescendants();
    auto* quads = batch->getTextureAtlas()->getQuads();
    // A failed ASSERT leaves only this helper: the loop is then kept from reading quads that are
    // not there, while the calling test goes on.
    ASSERT_EQ(batch->getTextureAtlas()->getTotalQuads(), static_cast<int64_t>(descendants.size()));
    for (size_t i = 0; i < descendants.size(); ++i) {
      EXPECT_EQ(descendants[i]->getAtlasIndex(), i);
      EXPECT_EQ(quads[i].bl.vertices.x, descendants[i]->getQuad().bl.vertices.x) << "quad " << i;
    }
  }

  engine::Texture2D* sheet = nullptr;
};

TEST_F(SpriteBatchNodeTest, CapacityDefaultsTo29AndGrowsByAThird) {
  // A capacity of 0 asks for the default.
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 0);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
  for (int i = 0; i < 29; ++i) batch->addChild(sprite(static_cast<float>(i)));
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
  batch->addChild(sprite(29));
  // Growth happens when the 30th sprite finds no room: (29 * 4 + 4) / 3 = 120 / 3 = 40.
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), (29 * 4 + 4) / 3);
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40);
  EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30);
  // Reserving less than the present capacity changes nothing, and reserving more sets exactly the
  // number asked for, without the steps of a third.
  batch->reserveCapacity(10);
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40);
  batch->reserveCapacity(100);
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 100);
}

TEST_F(SpriteBatchNodeTest, NullTextureMakesNoBatch) {
  EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteBatchNodeTest, AtlasOrderPutsNegativeChildrenBeforeTheirParent) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  Sprite* parent = sprite(10);
  Sprite* behind = sprite(20);
  Sprite* front = sprite(30);
  Sprite* other = sprite(40);
  batch->addChild(parent, 0);
  parent->addChild(front, 1);
  parent->addChild(behind, -1);
  batch->addChild(other, -5);
  // Until the visit the list is in order of adding, whatever the z values; sorting waits so that
  // many changes cost one pass.
  EXPECT_EQ(order(batch), (std::vector<Sprite*>{parent, front, behind, other}));
  visit(batch);
  // The child at -5 comes first, then the parent's subtree, in which the child at -1 goes before
  // the parent and the one at 1 after it.
  EXPECT_EQ(order(batch), (std::vector<Sprite*>{other, behind, parent, front}));
  // Index 1 is the sprite behind. Its left edge of 20 - 4 = 16 is measured from the parent's left
  // edge at 10 - 4 = 6, which puts it at 22 in the atlas.
  expectAtlasMatches(batch);
  // The transformed quads went into the atlas: the child sits at its parent's offset.
  EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[1].bl.vertices.x, 10 - 4 + 20 - 4);
}

TEST_F(SpriteBatchNodeTest, RemovingASpriteDropsItsChildrenAndShiftsLaterIndices) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  Sprite* first = sprite(1);
  Sprite* second = sprite(2);
  Sprite* grandchild = sprite(3);
  Sprite* last = sprite(4);
  batch->addChild(first);
  batch->addChild(second);
  second->addChild(grandchild);
  batch->addChild(last);
  visit(batch);
  ASSERT_EQ(order(batch), (std::vector<Sprite*>{first, second, grandchild, last}));
  // The test still reads this sprite after the batch has dropped its reference; the sprite in turn
  // keeps its child.
  second->retain();
  batch->removeChild(second, true);
  EXPECT_EQ(order(batch), (std::vector<Sprite*>{first, last}));
  // Two quads went from the middle, so the last sprite moves from index 3 to 1.
  EXPECT_EQ(last->getAtlasIndex(), 1u);
  EXPECT_EQ(second->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
  EXPECT_EQ(grandchild->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
  // A removed sprite must forget the batch and go back to drawing its own quad, or it would write
  // into slots that now belong to others.
  EXPECT_EQ(second->getBatchNode(), nullptr);
  EXPECT_EQ(second->getRenderMode(), Sprite::RenderMode::QUAD);
  second->release();
  expectAtlasMatches(batch);
}

TEST_F(SpriteBatchNodeTest, ReorderingToTheSameZDoesNothing) {
  OpenBatch* batch = OpenBatch::make(sheet, 4);
  Sprite* child = sprite(1);
  batch->addChild(child, 2);
  visit(batch);
  EXPECT_FALSE(batch->reorderPending());
  // An unchanged z must not mark the batch, since that would cost a needless sort at the next
  // visit.
  batch->reorderChild(child, 2);
  EXPECT_FALSE(batch->reorderPending());
  batch->reorderChild(child, 3);
  EXPECT_TRUE(batch->reorderPending());
}

TEST_F(SpriteBatchNodeTest, ReorderingInsideASpriteReordersTheBatch) {
  OpenBatch* batch = OpenBatch::make(sheet, 4);
  Sprite* parent = sprite(1);
  Sprite* first = sprite(2);
  Sprite* second = sprite(3);
  batch->addChild(parent);
  parent->addChild(first, 1);
  parent->addChild(second, 2);
  visit(batch);
  ASSERT_EQ(order(batch), (std::vector<Sprite*>{parent, first, second}));
  // The atlas holds the whole tree as one flat run, so a change among a sprite's own children has
  // to mark the batch too. Here the second child moves from index 2 to 0, ahead of its parent.
  parent->reorderChild(second, -1);
  EXPECT_TRUE(batch->reorderPending());
  visit(batch);
  EXPECT_EQ(order(batch), (std::vector<Sprite*>{second, parent, first}));
  expectAtlasMatches(batch);
}

TEST_F(SpriteBatchNodeTest, SpriteWithoutQuadIsPlacedBeforeTheFirstLaterIndex) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  Sprite* sprites[3] = {sprite(0), sprite(2), sprite(5)};
  const uint32_t indices[3] = {0, 2, 5};
  for (int i = 0; i < 3; ++i) batch->addSpriteWithoutQuad(sprites[i], indices[i], i);
  Sprite* added = sprite(3);
  // Indices 0 and 2 are lower and 5 is the first later one, so the sprite goes in at place 2 of
  // the list. It keeps the index 3 it was given: here the place in the list and the atlas index
  // differ.
  batch->addSpriteWithoutQuad(added, 3, 9);
  EXPECT_EQ(order(batch), (std::vector<Sprite*>{sprites[0], sprites[1], added, sprites[2]}));
  EXPECT_EQ(added->getAtlasIndex(), 3u);
}

TEST_F(SpriteBatchNodeTest, InsertingBeyondTheCapacityGrowsUntilTheIndexFits) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 2);
  Sprite* glyph = sprite(7);
  batch->insertQuadFromSprite(glyph, 0);
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 2);
  EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 1);
  EXPECT_EQ(batch->getTextureAtlas()->getQuads()[0].bl.vertices.x, 7 - 4);
  Sprite* far = sprite(8);
  // An index must be below the capacity, so 5 needs room for 6. One step gives (2 * 4 + 4) / 3 =
  // 4, still too small, and the next gives (4 * 4 + 4) / 3 = 6 after rounding down.
  batch->updateQuadFromSprite(far, 5);
  EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 6);  // 2 -> 4 -> 6
  EXPECT_EQ(far->getAtlasIndex(), 5u);
  // The sprite is tied to the batch although it was not added as a child.
  EXPECT_EQ(far->getBatchNode(), batch);
}

TEST_F(SpriteBatchNodeTest, HiddenSpritesAndTheirChildrenWriteEmptyQuads) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  Sprite* parent = sprite(10);
  Sprite* child = sprite(20);
  batch->addChild(parent);
  parent->addChild(child);
  // Only the parent is hidden by its own flag; the child has to take the state over from it.
  parent->setVisible(false);
  visit(batch);
  batch->draw(director->getRenderer(), engine::Mat4::IDENTITY, 0);
  EXPECT_TRUE(parent->isShouldBeHidden());
  EXPECT_TRUE(child->isShouldBeHidden());
  for (int i = 0; i < 2; ++i) {
    const auto& quad = batch->getTextureAtlas()->getQuads()[i];
    // Shown, the parent at x 10 would have its right edge at 14, so a zero here means the quad was
    // collapsed. The hidden sprites keep their slots, and other sprites' indices stay as they are.
    EXPECT_EQ(quad.tr.vertices.x, 0.0f);
    EXPECT_EQ(quad.tr.vertices.y, 0.0f);
  }
}

TEST_F(SpriteBatchNodeTest, ColourChangesGoStraightIntoTheAtlas) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  Sprite* child = sprite(1);
  batch->addChild(child);
  child->setColor(engine::Color3B(1, 2, 3));
  // No visit lies between the change and this read, so the setter itself must have written the
  // quad. The alpha of 255 is the sprite's untouched opacity.
  EXPECT_EQ(batch->getTextureAtlas()->getQuads()[0].tl.colors, engine::Color4B(1, 2, 3, 255));
}

TEST_F(SpriteBatchNodeTest, DrawQueuesOneQuadCommandForTheWholeAtlas) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  for (int i = 0; i < 3; ++i) batch->addChild(sprite(static_cast<float>(i)));
  batch->setGlobalZOrder(2);
  batch->draw(director->getRenderer(), engine::Mat4::IDENTITY, 0);
  const engine::QuadCommand& command = batch->getQuadCommand();
  EXPECT_EQ(command.getGlobalOrder(), 2);
  // Three quads of 4 vertices and 6 indices each make 12 and 18.
  EXPECT_EQ(command.getVertexCount(), 12);
  EXPECT_EQ(command.getIndexCount(), 18);
  EXPECT_EQ(command.getTexture(), sheet->getBackendTexture());
  EXPECT_EQ(command.getPipelineDescriptor().programState, batch->getProgramState());
  // Its program is made from source text, not the cached built-in one.
  EXPECT_EQ(batch->getProgramState()->getProgram()->getProgramType(),
            engine::backend::ProgramType::CUSTOM_PROGRAM);
}

TEST_F(SpriteBatchNodeTest, NonSpriteChildrenAreRefused) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  batch->addChild(engine::Node::create());
  EXPECT_TRUE(batch->getChildren().empty());
  Sprite* inBatch = sprite(1);
  batch->addChild(inBatch);
  // A sprite inside a batch refuses plain nodes as the batch does, because its descendants are
  // drawn from the same atlas and need a quad there.
  inBatch->addChild(engine::Node::create());
  EXPECT_TRUE(inBatch->getChildren().empty());
}

TEST_F(SpriteBatchNodeTest, AtlasIndexForANewChildFollowsItsSiblings) {
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  Sprite* a = sprite(1);
  Sprite* b = sprite(2);
  batch->addChild(a, 0);
  batch->addChild(b, 1);
  Sprite* over = sprite(3);
  a->addChild(over, 1);
  Sprite* under = sprite(4);
  b->addChild(under, -1);
  visit(batch);
  ASSERT_EQ(order(batch), (std::vector<Sprite*>{a, over, under, b}));
  // With nothing before it, the first child of the batch starts at 0.
  EXPECT_EQ(batch->atlasIndexForChild(a, 0), 0);
  // After the whole subtree of the sibling before it.
  EXPECT_EQ(batch->atlasIndexForChild(b, 1), 2);
  // A first child goes before its parent when negative, after it otherwise.
  EXPECT_EQ(batch->atlasIndexForChild(under, -1), 3);
  // The parent is at 0 and the z is not negative, so the child follows at 1; the negative child
  // above takes the index of its own parent, 3.
  EXPECT_EQ(batch->atlasIndexForChild(over, 1), 1);
  // The subtree counts, not just the sprite: b itself is at 3, but its negative child lies before
  // it at 2.
  EXPECT_EQ(batch->lowestAtlasIndexInChild(b), 2);
  EXPECT_EQ(batch->highestAtlasIndexInChild(a), 1);
  // Numbers the tree from 0 and returns the next free index, which is 4 after four sprites.
  EXPECT_EQ(batch->rebuildIndexInOrder(batch, 0), 4);
  EXPECT_EQ(under->getAtlasIndex(), 2u);
}

}  // namespace
}  // namespace scenetest
