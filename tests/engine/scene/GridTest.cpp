// Grids and NodeGrid: the meshes' vertex, tile and index tables, texture
// coordinates, reuse, and the order in which a NodeGrid's subtree and the
// mesh reach the renderer.
#include <gtest/gtest.h>

#include "DrawingFixture.h"
#include "engine/2d/Grid3D.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/TiledGrid3D.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Texture2D.h"

namespace scenetest {
namespace {

using engine::Grid3D;
using engine::NodeGrid;
using engine::Quad3;
using engine::Rect;
using engine::Size;
using engine::Texture2D;
using engine::TiledGrid3D;
using engine::Vec2;
using engine::Vec3;

class GridTest : public DrawingTest {
 protected:
  // The third argument of recordedTexture is left at its default, so these textures are marked as
  // not premultiplied.
  static Texture2D* texture(uint32_t width, uint32_t height) { return recordedTexture(width, height); }
};

// Each component is checked on its own with an absolute tolerance of 1e-4, so one wrong vertex can
// report up to three failures, all carrying the label in where.
void expectVec3(const Vec3& actual, const Vec3& expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << where;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << where;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << where;
}

TEST_F(GridTest, AContinuousGridSharesItsVerticesBetweenCells) {
  Grid3D* grid = Grid3D::create(Size(4, 3), texture(400, 300), true);
  ASSERT_NE(grid, nullptr);
  // Four cells need five vertices in a row and three need four in a column: 5 × 4 = 20. Each of
  // the 12 cells takes two triangles, so 12 × 6 = 72 indices.
  EXPECT_EQ(grid->getVertexCount(), 20);
  EXPECT_EQ(grid->getIndexCount(), 72);
  EXPECT_TRUE(grid->getStep().equals(Vec2(100, 100)));
  // Vertex (4, 3) is the last one, index 19, at the top-right corner.
  expectVec3(grid->getVertex(Vec2(4, 3)), Vec3(400, 300, 0), "vertex (4, 3)");
  // Vertices are numbered up each column first: (x, y) has index x × 4 + y, so (1, 2) is vertex 6,
  // at 1 × 100 and 2 × 100.
  expectVec3(grid->getVertex(Vec2(1, 2)), Vec3(100, 200, 0), "vertex (1, 2)");
  // Cell (0, 0) uses vertices 0 and 1 of the first column and 4 and 5 of the second. Cells, unlike
  // vertices, follow one another along a row in this table: cell (x, y) starts at index (y × 4 +
  // x) × 6, which for (1, 2) is 54.
  const uint16_t* indices = grid->getIndices();
  EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 4, 1, 4, 5, 1}));
  // Cell (1, 2) is cell 9: its first vertex is 1 × 4 + 2.
  EXPECT_EQ(std::vector<uint16_t>(indices + 54, indices + 60), (std::vector<uint16_t>{6, 10, 7, 10, 11, 7}));

  // The GPU gets the interleaved records and the whole index table.
  const auto* vertices = vertexBufferOf(grid->getDrawCommand());
  ASSERT_NE(vertices, nullptr);
  // A record is five floats, 20 bytes: three for the position, then two for the texture
  // coordinates. That is why the last vertex begins at float 19 × 5 and its u is record[3], here
  // 400 / 400 = 1.
  EXPECT_EQ(vertices->bytes.size(), 20u * 20u);
  EXPECT_EQ(indexBufferOf(grid->getDrawCommand())->bytes.size(), 72u * 2u);
  const float* record = reinterpret_cast<const float*>(vertices->bytes.data()) + 19 * 5;
  EXPECT_FLOAT_EQ(record[0], 400.0f);
  EXPECT_FLOAT_EQ(record[3], 1.0f);
}

TEST_F(GridTest, ATiledGridGivesEveryTileItsOwnFourCorners) {
  TiledGrid3D* grid = TiledGrid3D::create(Size(4, 3), texture(400, 300), true);
  ASSERT_NE(grid, nullptr);
  // Tiles share no corners, so there are 4 × 3 tiles with four vertices each. Tiles are numbered
  // up the columns like the vertices of a continuous grid: (1, 2) is 1 × 3 + 2 = 5.
  EXPECT_EQ(grid->getTileCount(), 12);
  const Quad3 tile = grid->getTile(Vec2(1, 2));
  expectVec3(tile.bl, Vec3(100, 200, 0), "bl");
  expectVec3(tile.br, Vec3(200, 200, 0), "br");
  expectVec3(tile.tl, Vec3(100, 300, 0), "tl");
  expectVec3(tile.tr, Vec3(200, 300, 0), "tr");
  // Tile (1, 2) is tile 5.
  const uint16_t* indices = grid->getIndices() + 5 * 6;
  // Tile 5 owns vertices 20 to 23, as 5 × 4 = 20; its two triangles share the edge from 21 to 22.
  EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{20, 21, 22, 21, 22, 23}));
  // Per tile: four records of 20 bytes make 80, and six 16-bit indices make 12.
  EXPECT_EQ(vertexBufferOf(grid->getDrawCommand())->bytes.size(), 12u * 80u);
  EXPECT_EQ(indexBufferOf(grid->getDrawCommand())->bytes.size(), 12u * 12u);

  // Only the current mesh takes the new corner. The original tile has to stay as it was, since it
  // is the state a deformation is measured from.
  Quad3 moved = tile;
  moved.tr = Vec3(250, 350, 0);
  grid->setTile(Vec2(1, 2), moved);
  expectVec3(grid->getTile(Vec2(1, 2)).tr, Vec3(250, 350, 0), "moved");
  expectVec3(grid->getOriginalTile(Vec2(1, 2)).tr, Vec3(200, 300, 0), "original");
}

TEST_F(GridTest, AZeroRectangleCoversTheWholeTexture) {
  Grid3D* grid = Grid3D::create(Size(16, 12), texture(1024, 1024), true);
  EXPECT_TRUE(grid->getGridRect().equals(Rect(0, 0, 1024, 1024)));
  // The steps are 1024 / 16 = 64 and 1024 / 12 = 85.33, so a step need not be a whole number of
  // pixels.
  EXPECT_NEAR(grid->getStep().x, 64.0f, 1e-4f);
  EXPECT_NEAR(grid->getStep().y, 85.33333f, 1e-3f);
  // With a rectangle given, the mesh starts at its origin rather than at zero and ends at 100 +
  // 200 and 50 + 100, whatever the size of the texture.
  Grid3D* part = Grid3D::create(Size(2, 2), texture(1024, 1024), true, Rect(100, 50, 200, 100));
  expectVec3(part->getVertex(Vec2(0, 0)), Vec3(100, 50, 0), "origin");
  expectVec3(part->getVertex(Vec2(2, 2)), Vec3(300, 150, 0), "far corner");
}

TEST_F(GridTest, GridsWithTheirOwnTargetAreFlippedAndWindowSized) {
  // The window is 1280 × 800 pixels: the texture is 2048 × 1024.
  Grid3D* grid = Grid3D::create(Size(4, 4));
  ASSERT_NE(grid, nullptr);
  // Each side is the window's rounded up to the next power of two: 1280 to 2048, 800 to 1024.
  EXPECT_EQ(grid->getTexture()->getPixelsWide(), 2048);
  EXPECT_EQ(grid->getTexture()->getPixelsHigh(), 1024);
  EXPECT_TRUE(grid->isTextureFlipped());
  EXPECT_EQ(grid->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // v is measured from the top: the bottom-left vertex has v = (imageH - 0) / height.
  EXPECT_FLOAT_EQ(grid->getTexCoordinates()[0], 0.0f);
  EXPECT_FLOAT_EQ(grid->getTexCoordinates()[1], 1.0f);

  // A true third argument to create yields a grid that reports itself as not flipped, so v runs
  // from 0 at the bottom. The other tests that pass a texture start from this state too.
  TiledGrid3D* unflipped = TiledGrid3D::create(Size(2, 2), texture(64, 64), true);
  EXPECT_FALSE(unflipped->isTextureFlipped());
  EXPECT_FLOAT_EQ(unflipped->getTexCoordinates()[1], 0.0f);
}

TEST_F(GridTest, FlippingRecomputesTheMeshOnlyWhenTheValueChanges) {
  Grid3D* grid = Grid3D::create(Size(2, 2), texture(64, 64), true);
  // Cleared here so that only buffers made by the setters below are counted, not those from
  // creating the grid.
  device->log.clear();
  grid->setTextureFlipped(false);
  EXPECT_TRUE(device->log.matching("newBuffer").empty());
  grid->setTextureFlipped(true);
  // The change replaces both the vertex and the index buffer, and the bottom-left v goes from 0 to
  // 1.
  EXPECT_EQ(device->log.matching("newBuffer").size(), 2u);
  EXPECT_FLOAT_EQ(grid->getTexCoordinates()[1], 1.0f);
}

TEST_F(GridTest, AReuseMakesTheDeformedStateTheNewStart) {
  Grid3D* grid = Grid3D::create(Size(2, 2), texture(64, 64), true);
  // The middle vertex of a 2 × 2 grid over 64 × 64 pixels starts at (32, 32, 0); the move leaves
  // that original in place.
  grid->setVertex(Vec2(1, 1), Vec3(40, 40, 5));
  grid->reuse();
  expectVec3(grid->getOriginalVertex(Vec2(1, 1)), Vec3(32, 32, 0), "no reuse pending");
  // The number is how many reuses are pending. One call of reuse() spends one and copies the
  // current vertices over the originals; at zero, as in the call above, it changes nothing.
  grid->setReuseGrid(1);
  grid->reuse();
  EXPECT_EQ(grid->getReuseGrid(), 0);
  expectVec3(grid->getOriginalVertex(Vec2(1, 1)), Vec3(40, 40, 5), "reused");

  TiledGrid3D* tiles = TiledGrid3D::create(Size(2, 2), texture(64, 64), true);
  Quad3 tile = tiles->getTile(Vec2(0, 0));
  tile.bl = Vec3(-5, -5, 0);
  tiles->setTile(Vec2(0, 0), tile);
  // Two pending reuses and one call leave one, and the copy is already made by that first call.
  tiles->setReuseGrid(2);
  tiles->reuse();
  EXPECT_EQ(tiles->getReuseGrid(), 1);
  expectVec3(tiles->getOriginalTile(Vec2(0, 0)).bl, Vec3(-5, -5, 0), "reused tile");
}

TEST_F(GridTest, SwitchingAGridOffRestoresTheDirectorsProjection) {
  // Taken by value, so the matrix changes made by set2DProjection() below cannot reach the copy
  // compared at the end.
  const engine::Mat4 projection = director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  Grid3D* grid = Grid3D::create(Size(2, 2), texture(64, 64), true);
  grid->setActive(true);
  grid->set2DProjection();
  grid->setActive(false);
  expectMatrixNear(director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION), projection);
}

// Queues a callback command that writes its name into the device's log.
class Marker : public engine::Node {
 public:
  // The log is borrowed, not owned, and has to outlive the last frame that renders this node. In
  // these tests it belongs to the fixture's device.
  Marker(std::string name, halcytest::CallLog* log) : _markerName(std::move(name)), _log(log) {}
  void draw(engine::Renderer* renderer, const engine::Mat4&, uint32_t) override {
    _command.init(_globalZOrder);
    // The name is logged when the renderer runs the command, not when the node is visited, so the
    // log shows render order. The callback captures this and the command is a member, so the node
    // must stay alive until render() has finished.
    _command.func = [this] { _log->add(_markerName.c_str()); };
    renderer->addCommand(&_command);
  }

 private:
  std::string _markerName;
  halcytest::CallLog* _log;
  engine::CallbackCommand _command;
};

TEST_F(GridTest, AnActiveGridCollectsTheTargetAndChildrenThenDrawsTheMesh) {
  NodeGrid* node = NodeGrid::create();
  // Each marker goes to the autorelease pool at once, so the test never releases one itself.
  auto marker = [&](const char* name) {
    auto* made = new Marker(name, &device->log);
    made->autorelease();
    return made;
  };
  // The target comes first even though "below" has a negative order: it is visited ahead of all
  // children, which are then sorted among themselves as -1 and 1.
  node->setTarget(marker("target"));
  node->addChild(marker("above"), 1);
  node->addChild(marker("below"), -1);
  Grid3D* grid = Grid3D::create(Size(2, 2));
  node->setGrid(grid);
  grid->setActive(true);

  drawFrame(node);
  std::vector<std::string> order;
  // drawFrame() empties the log before the visit, so it holds this one frame. The filter keeps the
  // marker names and any entry starting with "draw", dropping the calls that set up buffers and
  // targets.
  for (const auto& call : device->log.calls) {
    if (call == "target" || call == "above" || call == "below" || call.rfind("draw", 0) == 0)
      order.push_back(call);
  }
  // The mesh: 2 × 2 cells, 24 indices, after everything it collected.
  EXPECT_EQ(order, (std::vector<std::string>{"target", "below", "above", "drawElements 3 0 24 0"}));
  // The subtree went into the grid's texture; the mesh came back to the window.
  EXPECT_EQ(renderer->getColorAttachment(), nullptr);
}

TEST_F(GridTest, AnInactiveGridVisitsLikeAPlainNodeWithTheTargetFirst) {
  NodeGrid* node = NodeGrid::create(Rect(1, 2, 3, 4));
  EXPECT_TRUE(node->getGridRect().equals(Rect(1, 2, 3, 4)));
  auto* target = new Marker("target", &device->log);
  target->autorelease();
  auto* child = new Marker("child", &device->log);
  child->autorelease();
  node->setTarget(target);
  node->setTarget(target);  // the same again keeps it alive
  node->addChild(child);
  // The grid is set but never activated, so the frame must contain no mesh draw; only the two
  // markers are logged.
  node->setGrid(Grid3D::create(Size(2, 2)));
  drawFrame(node);
  // Setting the target twice must not make it render twice.
  EXPECT_EQ(device->log.matching("target").size(), 1u);
  EXPECT_TRUE(device->log.matching("draw").empty());
  std::vector<std::string> order;
  for (const auto& call : device->log.calls)
    if (call == "target" || call == "child") order.push_back(call);
  EXPECT_EQ(order, (std::vector<std::string>{"target", "child"}));
}

}  // namespace
}  // namespace scenetest
