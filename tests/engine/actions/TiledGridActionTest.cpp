// Grid actions on a NodeGrid: getting, replacing, reusing and stopping grids,
// the amplitude wrappers, and the tile tables of the twelve tiled actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "ProbeAction.h"
#include "engine/2d/AccelAmplitude.h"
#include "engine/2d/AccelDeccelAmplitude.h"
#include "engine/2d/DeccelAmplitude.h"
#include "engine/2d/FadeOutBLTiles.h"
#include "engine/2d/FadeOutDownTiles.h"
#include "engine/2d/FadeOutTRTiles.h"
#include "engine/2d/FadeOutUpTiles.h"
#include "engine/2d/GridBase.h"
#include "engine/2d/JumpTiles3D.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/ReuseGrid.h"
#include "engine/2d/ReverseTime.h"
#include "engine/2d/ShakyTiles3D.h"
#include "engine/2d/ShatteredTiles3D.h"
#include "engine/2d/ShuffleTiles.h"
#include "engine/2d/SplitCols.h"
#include "engine/2d/SplitRows.h"
#include "engine/2d/StopGrid.h"
#include "engine/2d/TiledGrid3D.h"
#include "engine/2d/TurnOffTiles.h"
#include "engine/2d/WavesTiles3D.h"
#include "engine/scene/DrawingFixture.h"

namespace scenetest {
namespace {

using namespace engine;

// Gives each test a NodeGrid of its own, without a grid until an action starts on it. The helpers
// read the tiles through the node and not from a stored grid pointer, because starting an action
// may put another grid in place.
class TiledGridActionTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    node = NodeGrid::create(Rect(0, 0, 1280, 800));
  }

  // Null when the node has no grid or one of another type. isWhole() and tilesOff() use the result
  // unchecked, so a tiled action must have been started on the node before they are called.
  TiledGrid3D* tiles() const { return dynamic_cast<TiledGrid3D*>(node->getGrid()); }
  // A tile counts as off when all four corners have collapsed onto the origin. One corner is not
  // enough: the tile in the corner of the grid may well have its bl there while it is fully
  // visible.
  static bool isOff(const Quad3& q) {
    for (const Vec3& c : {q.bl, q.br, q.tl, q.tr}) {
      if (c.x != 0 || c.y != 0 || c.z != 0) return false;
    }
    return true;
  }
  // Compares with the grid's reference tile, which is not always the undeformed one: a reused grid
  // takes its deformed tiles as the new reference.
  bool isWhole(int x, int y) const {
    const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    return same(tiles()->getTile(cell), tiles()->getOriginalTile(cell));
  }
  // The comparison is exact on purpose. A tile that has shrunk or moved by the smallest amount
  // must not pass as whole.
  static bool same(const Quad3& a, const Quad3& b) {
    const Vec3 ac[4] = {a.bl, a.br, a.tl, a.tr};
    const Vec3 bc[4] = {b.bl, b.br, b.tl, b.tr};
    for (int i = 0; i < 4; ++i) {
      if (ac[i].x != bc[i].x || ac[i].y != bc[i].y || ac[i].z != bc[i].z) return false;
    }
    return true;
  }
  // Counts the tiles of the grid that are off.
  int tilesOff(const Size& size) const {
    // The size passed in must be that of the node's current grid, as the loops index tiles by it.
    int off = 0;
    for (int x = 0; x < size.width; ++x) {
      for (int y = 0; y < size.height; ++y) off += isOff(tiles()->getTile(Vec2(x, y))) ? 1 : 0;
    }
    return off;
  }

  NodeGrid* node = nullptr;
};

TEST_F(TiledGridActionTest, EachActionGetsAFreshGridUnlessOneIsMarkedForReuse) {
  auto* first = JumpTiles3D::create(1, Size(4, 3), 1, 10);
  first->startWithTarget(node);
  TiledGrid3D* grid = tiles();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isActive());
  EXPECT_EQ(grid->getGridSize().width, 4.0f);
  first->update(0.25f);
  EXPECT_FALSE(isWhole(0, 0));

  // A second action of the same size starts from a fresh, undeformed grid.
  grid->retain();
  auto* second = TiledGrid3DAction::create(1, Size(4, 3));
  second->startWithTarget(node);
  EXPECT_NE(tiles(), grid);
  // The replaced grid is also switched off, not just taken from the node.
  EXPECT_FALSE(grid->isActive());
  EXPECT_TRUE(isWhole(0, 0));
  // The extra reference kept the old grid alive after the node let go of it, so its pointer and
  // its active flag could still be read above. It is given back only after the last of these
  // reads.
  grid->release();

  // Marked for reuse, the grid carries the deformation on as its new reference.
  first->startWithTarget(node);
  first->update(0.25f);
  // Kept as a copy, since the same tile is compared after the next action has started on this
  // grid.
  const Quad3 lifted = tiles()->getTile(Vec2(0, 0));
  grid = tiles();
  ReuseGrid::create(1)->startWithTarget(node);
  EXPECT_EQ(grid->getReuseGrid(), 1);
  second->startWithTarget(node);
  EXPECT_EQ(tiles(), grid);
  // The mark is used up by the start that benefits from it: the count goes from 1 to 0, so a
  // further action would get a fresh grid again.
  EXPECT_EQ(grid->getReuseGrid(), 0);
  EXPECT_TRUE(same(grid->getOriginalTile(Vec2(0, 0)), lifted));

  // A grid marked for reuse but of another size is replaced, not overrun.
  ReuseGrid::create(1)->startWithTarget(node);
  // The mark alone is not enough, the size has to match too. Indices up to (7, 5) would run past
  // the tiles of a 4 × 3 grid.
  JumpTiles3D::create(1, Size(8, 6), 1, 10)->startWithTarget(node);
  EXPECT_NE(tiles(), grid);
  EXPECT_EQ(tiles()->getGridSize().width, 8.0f);
}

TEST_F(TiledGridActionTest, StopGridSwitchesOffOnlyAnActiveGrid) {
  // Without a grid there is nothing to stop, and the action must not create one.
  StopGrid::create()->startWithTarget(node);
  EXPECT_EQ(node->getGrid(), nullptr);
  TiledGrid3DAction::create(1, Size(2, 2))->startWithTarget(node);
  StopGrid* stop = StopGrid::create();
  stop->startWithTarget(node);
  ASSERT_NE(tiles(), nullptr);
  // Stopping leaves the grid on the node and only clears its active flag. The second start below
  // shows that this is no toggle: an inactive grid stays inactive.
  EXPECT_FALSE(tiles()->isActive());
  stop->startWithTarget(node);
  EXPECT_FALSE(tiles()->isActive());
  // Reuse of an inactive grid is not counted.
  ReuseGrid::create(2)->startWithTarget(node);
  EXPECT_EQ(tiles()->getReuseGrid(), 0);
  EXPECT_NE(dynamic_cast<StopGrid*>(stop->reverse()), nullptr);
}

TEST_F(TiledGridActionTest, OnlyConcreteGridActionsCopy) {
  TiledGrid3DAction* plain = TiledGrid3DAction::create(1, Size(2, 2));
  // The base class has no concrete effect to copy, so callers must expect null from clone() and
  // reverse() alike.
  EXPECT_EQ(plain->clone(), nullptr);
  EXPECT_EQ(plain->reverse(), nullptr);
  // The reverse is the same effect wrapped so that its time runs backwards, hence the check for
  // ReverseTime instead of WavesTiles3D.
  ActionInterval* reversed = WavesTiles3D::create(2, Size(3, 3), 2, 5)->reverse();
  EXPECT_NE(dynamic_cast<ReverseTime*>(reversed), nullptr);
  WavesTiles3D* copy = WavesTiles3D::create(2, Size(3, 3), 2, 5)->clone();
  EXPECT_EQ(copy->getDuration(), 2.0f);
  EXPECT_EQ(copy->getGridSize().height, 3.0f);
  EXPECT_EQ(copy->getAmplitude(), 5.0f);

  // Started on a plain node a grid action has no grid to write and does nothing.
  Node* plainNode = Node::create();
  FadeOutTRTiles* fade = FadeOutTRTiles::create(1, Size(2, 2));
  // No expectation follows. The test passes if starting and updating get through without a grid to
  // write to.
  fade->startWithTarget(plainNode);
  fade->update(0.5f);
}

TEST_F(TiledGridActionTest, AmplitudeWrappersPassTheProgressOn) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    // The probe records each progress it is given and lasts 2 seconds, like the wrappers around
    // it.
    auto* inner = actionstest::ProbeAction::create(2);
    // The casts bring the three wrapper types to one common base, without which the branches of
    // the conditional would have no shared type.
    ActionInterval* wrapper = kind == 0 ? static_cast<ActionInterval*>(AccelAmplitude::create(inner, 2))
                              : kind == 1
                                  ? static_cast<ActionInterval*>(DeccelAmplitude::create(inner, 2))
                                  : static_cast<ActionInterval*>(AccelDeccelAmplitude::create(inner, 2));
    ASSERT_NE(wrapper, nullptr);
    wrapper->startWithTarget(node);
    EXPECT_EQ(inner->getTarget(), node);
    wrapper->step(0);
    wrapper->step(0.5f);
    wrapper->step(1.5f);
    // The steps add up to 0, 0.5 and 2 seconds, which over a duration of 2 gives 0, 0.25 and 1.
    // The wrapper hands these on to the inner action unchanged.
    EXPECT_EQ(inner->progress, (std::vector<float>{0.0f, 0.25f, 1.0f}));
    auto* copy = static_cast<AmplitudeAction*>(wrapper->clone());
    ASSERT_NE(copy, nullptr);
    // typeid on the dereferenced pointers compares the actual classes, so a clone that came back
    // as a different kind of wrapper would fail.
    EXPECT_EQ(typeid(*copy), typeid(*wrapper));
    // The inner action is copied along with the wrapper. Sharing it would let two running wrappers
    // write to the same target and progress.
    EXPECT_NE(copy->getInnerAction(), inner);
    auto* back = static_cast<AmplitudeAction*>(wrapper->reverse());
    EXPECT_TRUE(static_cast<actionstest::ProbeAction*>(back->getInnerAction())->isReversed());
  }
  EXPECT_EQ(AccelAmplitude::create(nullptr, 1), nullptr);
}

TEST_F(TiledGridActionTest, TurnOffTilesRepeatsItsOrderAndLeavesTheSharedGeneratorAlone) {
  const Size size(19, 12);
  std::srand(77);
  // The generator is seeded twice with the same value, and the first number is noted in between.
  // If starting the action drew from it or reseeded it, the number drawn afterwards would differ.
  const int expected = std::rand();
  std::srand(77);
  TurnOffTiles* action = TurnOffTiles::create(1, size);
  action->startWithTarget(node);
  EXPECT_EQ(std::rand(), expected);  // no reseeding of the process-wide generator

  const std::vector<uint32_t> order = action->getTilesOrder();
  ASSERT_EQ(order.size(), 228u);
  std::vector<uint32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, the order must read 0 to 227, which proves that each of the 19 × 12 = 228 tiles occurs
  // exactly once.
  for (uint32_t i = 0; i < 228; ++i) ASSERT_EQ(sorted[i], i);
  action->startWithTarget(node);
  EXPECT_EQ(action->getTilesOrder(), order);
  // A seed of 0 gives the same order as leaving the seed out. Starting this action also puts a new
  // grid on the node, and the updates of the first action below write to that one.
  TurnOffTiles* again = TurnOffTiles::create(1, size, 0);
  again->startWithTarget(node);
  EXPECT_EQ(again->getTilesOrder(), order);

  struct Row {
    float t;
    int off;
  };
  // The number of tiles off is the progress times 228, rounded down: 0.999 × 228 = 227.8 gives
  // 227, so the last tile goes only at the very end.
  for (const Row& row : {Row{0.0f, 0}, Row{0.5f, 114}, Row{0.999f, 227}, Row{1.0f, 228}}) {
    action->update(row.t);
    EXPECT_EQ(tilesOff(size), row.off) << row.t;
  }
  // The first tiles of the order go first.
  action->update(1.0f / 228.0f);
  const uint32_t first = order[0];
  // Tiles are numbered column by column, 12 to a column: index 30 is column 30 / 12 = 2, row 30 %
  // 12 = 6.
  EXPECT_TRUE(isOff(tiles()->getTile(Vec2(first / 12, first % 12))));
  // Going back from 1 to 1/228 has brought the other 227 tiles back, so each update sets the whole
  // grid and not just the tiles that changed.
  EXPECT_EQ(tilesOff(size), 1);
}

TEST_F(TiledGridActionTest, ShuffledTilesSlideToTheirDestinations) {
  const Size size(4, 3);
  std::srand(5);
  const int expected = std::rand();
  std::srand(5);
  ShuffleTiles* action = ShuffleTiles::create(1, size, 42);
  action->startWithTarget(node);
  EXPECT_EQ(std::rand(), expected);
  const std::vector<uint32_t> order = action->getTilesOrder();
  action->startWithTarget(node);
  EXPECT_EQ(action->getTilesOrder(), order);

  action->update(1.0f);
  const Vec2 step = tiles()->getStep();
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) {
      // The entry for a tile is the index of the cell it moves to, again by columns, now of 3.
      // Tile (1, 1) is entry 4; if that held 7, the tile would go to column 2, row 1.
      const uint32_t k = order[static_cast<size_t>(x * 3 + y)];
      const Quad3 moved = tiles()->getTile(Vec2(x, y));
      const Quad3 home = tiles()->getOriginalTile(Vec2(x, y));
      // The division stays in integers to get the column, but the result must become a float
      // before x is subtracted: k is unsigned, and a move to the left would wrap around to a huge
      // number. The offset is cut to whole units.
      EXPECT_FLOAT_EQ(moved.bl.x - home.bl.x, std::trunc((static_cast<float>(k / 3) - x) * step.x));
      EXPECT_FLOAT_EQ(moved.tr.y - home.tr.y, std::trunc((static_cast<float>(k % 3) - y) * step.y));
    }
  }
  action->update(0.0f);
  EXPECT_TRUE(isWhole(3, 2));

  // Without a seed the order goes on with the action's own sequence.
  ShuffleTiles* unseeded = ShuffleTiles::create(1, Size(19, 12), -1);
  // Two starts now have to differ. With 228 tiles an accidental repeat of the same order is out of
  // the question in practice, which a tiny grid could not promise.
  unseeded->startWithTarget(node);
  const std::vector<uint32_t> once = unseeded->getTilesOrder();
  unseeded->startWithTarget(node);
  EXPECT_NE(unseeded->getTilesOrder(), once);
}

TEST_F(TiledGridActionTest, FadesFollowTheirVisibility) {
  const Size size(4, 3);
  FadeOutTRTiles* tr = FadeOutTRTiles::create(1, size);
  tr->startWithTarget(node);
  tr->update(0.0f);
  EXPECT_EQ(tilesOff(size), 0);
  EXPECT_TRUE(isWhole(0, 0));
  tr->update(0.01f);
  // The visibility grows with (x + y) / (7 × t). Cell (0, 0) has 0 at once, while (3, 2) has 5 /
  // 0.07, far above 1, and is left alone.
  EXPECT_TRUE(isOff(tiles()->getTile(Vec2(0, 0))));
  EXPECT_TRUE(isWhole(3, 2));
  // Half-way, cell (1, 2) has visibility (3 / 3.5)^6 ≈ 0.397: shrunk towards its centre.
  tr->update(0.5f);
  // Each side moves in by half of what is lost: with 0.397 visible, 0.603 is lost and either edge
  // shifts by about 0.30 of a tile's width.
  const float s = tiles()->getStep().x * 0.5f * (1.0f - std::pow(3.0f / 3.5f, 6.0f));
  const Quad3 shrunk = tiles()->getTile(Vec2(1, 2));
  const Quad3 whole = tiles()->getOriginalTile(Vec2(1, 2));
  EXPECT_NEAR(shrunk.bl.x - whole.bl.x, s, 1e-3f);
  EXPECT_NEAR(whole.tr.x - shrunk.tr.x, s, 1e-3f);

  FadeOutBLTiles* bl = FadeOutBLTiles::create(1, size);
  bl->startWithTarget(node);
  bl->update(1.0f);
  // One tile fewer than the 12 of the grid: in this direction the corner cell (0, 0) is still
  // whole at the end.
  EXPECT_EQ(tilesOff(size), 11);
  EXPECT_TRUE(isWhole(0, 0));

  FadeOutUpTiles* up = FadeOutUpTiles::create(1, size);
  up->startWithTarget(node);
  up->update(0.5f);  // rows reached: 1.5
  EXPECT_TRUE(isOff(tiles()->getTile(Vec2(2, 0))));
  // Of the 1.5 rows reached, row 0 is gone and row 1 is caught partway, while row 2 lies beyond
  // and is untouched.
  const Quad3 halfRow = tiles()->getTile(Vec2(2, 1));
  EXPECT_EQ(halfRow.bl.x, tiles()->getOriginalTile(Vec2(2, 1)).bl.x);  // shrinks in height only
  EXPECT_GT(halfRow.bl.y, tiles()->getOriginalTile(Vec2(2, 1)).bl.y);
  EXPECT_TRUE(isWhole(2, 2));

  FadeOutDownTiles* down = FadeOutDownTiles::create(1, size);
  down->startWithTarget(node);
  down->update(0.96f);  // 3 × 0.04 = 0.12 rows left: row 0 still whole
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(isWhole(x, 0)) << x;
  EXPECT_FALSE(isWhole(0, 2));  // shrunk to almost nothing, but only exactly 0 is off
  down->update(0.97f);          // 0.09 rows left
  // Together with the update at 0.96 this brackets the point where row 0 begins to shrink:
  // somewhere between 0.12 and 0.09 rows left.
  EXPECT_FALSE(isWhole(0, 0));
  down->update(1.0f);
  // Fading downwards leaves no remainder, unlike the fade to the bottom left above.
  EXPECT_EQ(tilesOff(size), 12);
  EXPECT_NE(dynamic_cast<FadeOutDownTiles*>(down->clone()), nullptr);
}

TEST_F(TiledGridActionTest, SplitRowsAndColumnsLeaveInAlternateDirections) {
  // The grid is one tile wide, so a row is a single tile and can slide out in one piece.
  SplitRows* rows = SplitRows::create(1, 3);
  EXPECT_EQ(rows->getGridSize().width, 1.0f);
  EXPECT_EQ(rows->getGridSize().height, 3.0f);
  rows->startWithTarget(node);
  rows->update(0.5f);
  const float width = director->getWinSizeInPixels().width;
  // Rows with an even index go left, those with an odd one right, by the progress times the window
  // width. In a window 1000 pixels wide the shifts at 0.5 would be -500, 500 and -500.
  const float shifts[3] = {-0.5f * width, 0.5f * width, -0.5f * width};
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(tiles()->getTile(Vec2(0, j)).tr.x - tiles()->getOriginalTile(Vec2(0, j)).tr.x, shifts[j]);
  }

  SplitCols* cols = SplitCols::create(1, 2);
  cols->startWithTarget(node);
  cols->update(1.0f);
  const float height = director->getWinSizeInPixels().height;
  // Columns work the same way with the window height: the even one drops, the odd one rises, and
  // at progress 1 both have moved by the full height.
  EXPECT_FLOAT_EQ(tiles()->getTile(Vec2(0, 0)).bl.y - tiles()->getOriginalTile(Vec2(0, 0)).bl.y, -height);
  EXPECT_FLOAT_EQ(tiles()->getTile(Vec2(1, 0)).bl.y - tiles()->getOriginalTile(Vec2(1, 0)).bl.y, height);
}

TEST_F(TiledGridActionTest, JumpsAndWavesMoveWholeTilesInDepth) {
  JumpTiles3D* jump = JumpTiles3D::create(1, Size(3, 3), 1, 8);
  jump->startWithTarget(node);
  // A quarter of the way through a single jump is the peak of the sine, so the tiles stand at the
  // full amplitude of 8.
  jump->update(0.25f);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      // Neighbouring tiles move in opposite directions like the fields of a chessboard, so (0, 0)
      // is at 8 while (0, 1) is at -8.
      const float lift = (x + y) % 2 == 0 ? 8.0f : -8.0f;
      const Quad3 q = tiles()->getTile(Vec2(x, y));
      EXPECT_NEAR(q.bl.z, lift, 1e-4f);
      EXPECT_NEAR(q.tr.z, lift, 1e-4f);
      EXPECT_EQ(q.bl.x, tiles()->getOriginalTile(Vec2(x, y)).bl.x);
    }
  }

  WavesTiles3D* waves = WavesTiles3D::create(1, Size(3, 3), 2, 5);
  waves->startWithTarget(node);
  waves->update(0.3f);
  const Quad3 original = tiles()->getOriginalTile(Vec2(2, 1));
  // The wave is evaluated once per tile at its original bl corner. That is why br.z, checked
  // below, follows from the bl coordinates: all corners get one depth and the tile stays flat. Two
  // waves make two full periods over the duration.
  const float z = std::sin(0.3f * 3.14159274f * 2 * 2 + (original.bl.y + original.bl.x) * 0.01f) * 5.0f;
  EXPECT_NEAR(tiles()->getTile(Vec2(2, 1)).br.z, z, 1e-4f);
  EXPECT_EQ(tiles()->getTile(Vec2(2, 1)).br.x, original.br.x);
}

TEST_F(TiledGridActionTest, ShakingStaysInRangeAndShatteringHappensOnce) {
  const Size size(5, 4);
  ShakyTiles3D* shaky = ShakyTiles3D::create(1, size, 3, false);
  shaky->startWithTarget(node);
  shaky->update(0.5f);
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 4; ++y) {
      const Quad3 q = tiles()->getTile(Vec2(x, y));
      const Quad3 o = tiles()->getOriginalTile(Vec2(x, y));
      for (float d : {q.bl.x - o.bl.x, q.br.y - o.br.y, q.tl.x - o.tl.x, q.tr.y - o.tr.y}) {
        EXPECT_GE(d, -3.0f);
        // The span is not symmetric: a range of 3 gives offsets from -3 up to 2, one short of the
        // range at the top.
        EXPECT_LE(d, 2.0f);
      }
      // The last argument of create() was false, which leaves the depth out of the shaking.
      EXPECT_EQ(q.tr.z, o.tr.z);
    }
  }
  // A range below 1 shakes nothing rather than dividing by zero.
  ShakyTiles3D* still = ShakyTiles3D::create(1, size, 0, true);
  still->startWithTarget(node);
  still->update(0.5f);
  EXPECT_TRUE(isWhole(4, 3));

  ShatteredTiles3D* shattered = ShatteredTiles3D::create(1, size, 20, true);
  shattered->startWithTarget(node);
  shattered->update(0.1f);
  // The first update breaks the tiles, and this copy fixes their state. A later update at another
  // progress must not throw them about again.
  const Quad3 broken = tiles()->getTile(Vec2(1, 1));
  shattered->update(0.9f);
  EXPECT_TRUE(same(tiles()->getTile(Vec2(1, 1)), broken));
}

}  // namespace
}  // namespace scenetest
