/*
 * Puts selector grids on a test screen and checks how they number, place, scroll and let go of
 * their buttons, mostly against positions worked out by hand for a 600 by 400 view. The fixture
 * starts the screen before each test; makeGrid() and card() supply what addItem() takes, and the
 * results are read back from the index map, the button positions and the scrolling layer. Arrow
 * directions are judged from the pixels of the last frame, so frames have to be drawn before
 * chevronOf() is called. The scroll rule is tested twice, as a table of plain states and with a
 * real drag.
 */
#include <cmath>
#include <string>
#include <vector>

#include "app/ui/FullWindowSceneFixture.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "home/HomeSelector.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "selectors/ProjectListBand.h"
#include "ui/PEButton.h"
#include "ui/PEClippingLayer.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// A grid as the tab scenes make it, with an optional extra height below the rows.
class Grid : public HomeSelector {
 public:
  Grid(engine::Layer* root, engine::Layer* parent, float offset)
      : HomeSelector(root, parent), offset_(offset) {}
  // Extra height that the grid adds below its rows; with 10, seven cards need 540 instead of 530.
  float getItemOffset() override { return offset_; }

 private:
  float offset_;
};

class HomeSelectorTest : public FullWindowSceneTest {
 protected:
  void SetUp() override {
    FullWindowSceneTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check a
    // screen would be run on a window that isn't ready.
    if (HasFatalFailure()) return;
    screen = runScreen();
  }

  Grid* makeGrid(const Size& size, float offset = 0) {
    auto* grid = new Grid(screen->getRootLayer(), screen->getContentLayer(), offset);
    EXPECT_TRUE(grid->init(size));
    // Gives up the creating reference. The returned pointer is valid only as long as something
    // else, such as the parent, holds the grid.
    grid->autorelease();
    return grid;
  }
  // The anchor is the middle, so a card's position is its centre. The expected numbers in the
  // layout tests rest on the default size of 170 by 150.
  static PEButton* card(float width = 170, float height = 150) {
    auto* node = engine::Node::create();
    node->setContentSize(Size(width, height));
    return PEButton::create(node, Vec2(0.5f, 0.5f));
  }

  // Which way the white chevron drawn over the node points, read from the
  // last frame: "<" when the lit pixels at its mid-height lie further left
  // than those at its top and bottom, ">" when further right, "?" otherwise.
  std::string chevronOf(const engine::Node* node) const {
    // The node's box is turned into window pixels, because the frame is read there and not in the
    // screen's own points.
    const engine::Rect box = worldBox(node);
    const Vec2 low = toWindow(Vec2(box.getMinX(), box.getMinY()));
    const Vec2 high = toWindow(Vec2(box.getMaxX(), box.getMaxY()));
    std::vector<std::vector<int>> rows;  // the lit columns of each row, from the bottom
    int first = -1, last = -1;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
      std::vector<int> lit;
      for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
        const Rgb c = pixel(x, y);
        // All three channels have to be bright, which picks out the white arrow and leaves out the
        // green face, whose red is 2.
        if (c.r > 200 && c.g > 200 && c.b > 200) lit.push_back(x);
      }
      if (!lit.empty()) {
        if (first < 0) first = static_cast<int>(rows.size());
        last = static_cast<int>(rows.size());
      }
      // Rows without lit pixels are stored too, so that an index in the vector remains a height
      // above the bottom of the box.
      rows.push_back(std::move(lit));
    }
    // Nothing lit, or an arrow spanning fewer than nine rows, is too little to judge.
    if (first < 0 || last - first < 8) return "?";
    const float middle = (first + last) / 2.0f;
    // The band is 15% of the arrow's height. With lit rows 0 to 20 the middle is 10 and the band
    // 3: rows 7 to 13 count as the middle, rows 0 to 3 and 17 to 20 as the edges, and the rest are
    // left out.
    const float band = (last - first) * 0.15f;
    double midSum = 0, edgeSum = 0;
    int midCount = 0, edgeCount = 0;
    for (int row = first; row <= last; ++row) {
      for (int x : rows[static_cast<size_t>(row)]) {
        if (std::fabs(row - middle) <= band) {
          midSum += x;
          ++midCount;
        } else if (row <= first + band || row >= last - band) {
          edgeSum += x;
          ++edgeCount;
        }
      }
    }
    if (midCount == 0 || edgeCount == 0) return "?";
    // Averages are compared, so stroke thickness and single stray pixels matter little. A tip
    // averaging column 12 with ends at 20 gives -8, hence "<". A shift of up to two pixels either
    // way decides nothing.
    const double shift = midSum / midCount - edgeSum / edgeCount;
    return shift < -2 ? "<" : shift > 2 ? ">" : "?";
  }

  // Set anew for each test; the grids are built on its root and content layers.
  TestScreen* screen = nullptr;
};

TEST_F(HomeSelectorTest, ItemsPerPageNeverGoesBelowOne) {
  Grid* grid = makeGrid(Size(600, 400));
  EXPECT_EQ(grid->getItemsPerPage(), 15);
  EXPECT_EQ(grid->getColumns(), 3);
  // Zero and negative counts are raised to 1; a large count such as 999 is kept, with no upper
  // limit applied.
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {999, 999}};
  for (const auto& [given, stored] : cases) {
    grid->setItemsPerPage(given);
    EXPECT_EQ(grid->getItemsPerPage(), stored) << given;
  }
}

TEST_F(HomeSelectorTest, ANegativeIndexTakesTheFirstFreeOne) {
  struct Case {
    std::vector<int> keys;
    int expected;
  };
  // The first gap counts, not the number after the highest key: {0, 1, 3, 4} gives 2 and {5} gives
  // 0. Without a gap the next number follows, so {0, 1, 2} gives 3.
  const Case cases[] = {{{}, 0}, {{0, 1, 2}, 3}, {{0, 2}, 1}, {{1, 2}, 0}, {{0, 1, 3, 4}, 2}, {{5}, 0}};
  for (const Case& c : cases) {
    Grid* grid = makeGrid(Size(600, 400));
    for (int key : c.keys) grid->addItem(card(), key);
    EXPECT_EQ(grid->firstFreeIndex(), c.expected);
    PEButton* added = card();
    EXPECT_TRUE(grid->addItem(added, -1));
    EXPECT_EQ(grid->getItemsByIndex().at(c.expected), added);
    // Takes this case's grid off the screen before the next one is made.
    grid->removeFromParent();
  }
}

TEST_F(HomeSelectorTest, ItemsSpreadWithEqualGapsInRowsBelowTheTop) {
  Grid* grid = makeGrid(Size(600, 400));
  // Three cards of 170 leave 90 of the 600 points, shared by four gaps: one at each side and two
  // between the columns.
  EXPECT_FLOAT_EQ(grid->getColumnSpacing(170), 22.5f);
  struct Case {
    int index;
    Vec2 centre;
  };
  // The first centre is 22.5 + 85 = 107.5 across, and each further column adds 170 + 22.5. Heights
  // run down from zero at the top: 20 of margin and half a card give -95, and the next row lies
  // 150 + 20 lower, at -265.
  const Case cases[] = {
      {0, {107.5f, -95}}, {1, {300, -95}}, {2, {492.5f, -95}}, {3, {107.5f, -265}}, {5, {492.5f, -265}}};
  std::vector<PEButton*> added;
  for (int i = 0; i < 6; ++i) {
    added.push_back(card());
    grid->addItem(added.back(), i);
  }
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(added[c.index]->getPositionX(), c.centre.x) << c.index;
    EXPECT_FLOAT_EQ(added[c.index]->getPositionY(), c.centre.y) << c.index;
    // Cards have to hang on the scroller's inner node, the one that moves, or they would stay put
    // while the grid scrolls.
    EXPECT_EQ(added[c.index]->getParent(), grid->getScrollingLayer()->innerNode);
  }
}

TEST_F(HomeSelectorTest, TheScrollRectangleFollowsTheLastRowAndTheViewReturnsToTheTop) {
  struct Case {
    const char* name;
    int count;
    float offset;
    float height;
    bool vertical;
  };
  // A 400-point view: two rows need 360, three 530; the offset adds below.
  const Case cases[] = {
      {"one row", 2, 0, 400, false},         {"four items", 4, 0, 400, false},
      {"three rows", 7, 0, 530, true},       {"offset within", 1, 40, 440, true},
      {"rows and offset", 7, 10, 540, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid* grid = makeGrid(Size(600, 400), c.offset);
    PEScrollingLayer* scroller = grid->getScrollingLayer();
    EXPECT_FALSE(scroller->verticalScrollEnabled);
    EXPECT_FALSE(scroller->horizontalScrollEnabled);
    for (int i = 0; i < c.count; ++i) {
      // The view is pushed away before each add, so the final check proves that adding a card
      // brings it back to the top and not that it never moved.
      scroller->innerNode->setPosition(0, 777);
      grid->addItem(card(), -1);
    }
    const engine::Rect rect = scroller->getScrollRect();
    // The rows need 20 + 170 for each, but at least the view's height is used, and the offset
    // comes on top of that. One card with an offset of 40 gives 400 + 40 = 440, not 190 + 40.
    EXPECT_TRUE(rect.equals(engine::Rect(0, 0, 600, c.height)))
        << rect.origin.x << " " << rect.origin.y << " " << rect.size.width << " " << rect.size.height;
    EXPECT_EQ(scroller->verticalScrollEnabled, c.vertical);
    // The inner node's origin is the top of the content, so the top is in view when it sits at the
    // view's height.
    EXPECT_EQ(scroller->innerNode->getPosition(), Vec2(0, 400));
    grid->removeFromParent();
  }
}

TEST_F(HomeSelectorTest, AnIndexUsedTwiceParksTheFirstButtonAndKeepsBoth) {
  Grid* grid = makeGrid(Size(600, 400));
  PEButton* first = card();
  PEButton* second = card();
  grid->addItem(first, 4);
  grid->addItem(second, 4);
  // The replaced button is moved far out of view but keeps its parent. The index map knows the
  // second button alone, while the plain list has both in the order they were added.
  EXPECT_EQ(first->getPosition(), Vec2(-1000, -1000));
  EXPECT_EQ(grid->getItemsByIndex().at(4), second);
  EXPECT_EQ(grid->getItems(), (std::vector<PEButton*>{first, second}));
  EXPECT_NE(first->getParent(), nullptr);
  // Removing the items drops the grid's references. Without these two, the parent checks below
  // could read freed buttons; the releases at the end balance them.
  first->retain();
  second->retain();
  grid->removeAllItems();
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_TRUE(grid->getItems().empty());
  EXPECT_TRUE(grid->getItemsByIndex().empty());
  first->release();
  second->release();
}

TEST_F(HomeSelectorTest, TheBackgroundIsTheColourWithATwoPointStripAndComesBackOnResize) {
  Grid* grid = makeGrid(Size(600, 400));
  EXPECT_EQ(grid->getBackgroundColor(), engine::Color4B(246, 246, 246, 255));
  auto* clip = dynamic_cast<PEClippingLayer*>(grid->getBackground());
  ASSERT_NE(clip, nullptr);
  // The background lies under the scrolling layer, 0 against 100, so the cards are drawn over it.
  EXPECT_EQ(clip->getLocalZOrder(), 0);
  EXPECT_EQ(grid->getScrollingLayer()->getLocalZOrder(), 100);
  EXPECT_EQ(clip->getContentSize(), Size(600, 400));
  ASSERT_EQ(clip->getChildrenCount(), 2u);
  auto* colour = dynamic_cast<engine::LayerColor*>(clip->getChildren().at(0));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->getContentSize(), Size(600, 400));
  // The strip runs from -3 to 2 across and is 404 high in a 400 view. The clipping layer cuts off
  // what sticks out, which leaves two points visible at the left edge.
  const engine::Rect strip = clip->getChildren().at(1)->getBoundingBox();
  EXPECT_NEAR(strip.origin.x, -3, 0.01f);
  EXPECT_NEAR(strip.origin.y, 0, 0.01f);
  EXPECT_NEAR(strip.size.width, 5, 0.01f);
  EXPECT_NEAR(strip.size.height, 404, 0.01f);

  grid->setBackgroundLayer(nullptr);
  EXPECT_EQ(grid->getBackground(), nullptr);
  EXPECT_EQ(clip->getParent(), nullptr);
  // With the background gone but a visible colour still set, a resize has to build a new one in
  // the new size, and the inner node moves to the new top at 300.
  grid->resize(Size(500, 300));
  ASSERT_NE(grid->getBackground(), nullptr);
  EXPECT_EQ(grid->getBackground()->getContentSize(), Size(500, 300));
  EXPECT_EQ(grid->getScrollingLayer()->getContentSize(), Size(500, 300));
  EXPECT_EQ(grid->getScrollingLayer()->innerNode->getPosition(), Vec2(0, 300));

  // A node of its own stays until the next resize; an invisible colour is not rebuilt.
  grid->setBackgroundColor(engine::Color4B(0, 0, 0, 0));
  auto* own = engine::Node::create();
  grid->setBackgroundLayer(own);
  EXPECT_EQ(grid->getBackground(), own);
  grid->resize(Size(400, 300));
  EXPECT_EQ(grid->getBackground(), own);
}

TEST_F(HomeSelectorTest, TheArrowButtonIsAGreenSquareWithAHalfWidthArrowAboveTheMiddle) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    PEButton* arrow = HomeSelector::createArrowButton(Size(40, 40), flipped);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getContentSize(), Size(40, 40));
    EXPECT_EQ(arrow->getAnchorPoint(), Vec2(0.5f, 0.5f));
    engine::Node* node = arrow->getNode();
    ASSERT_EQ(node->getChildrenCount(), 2u);
    engine::Node* face = node->getChildren().at(0);
    EXPECT_EQ(face->getColor(), engine::Color3B(2, 182, 135));
    EXPECT_NEAR(face->getBoundingBox().size.width, 40, 0.01f);
    auto* sprite = dynamic_cast<engine::Sprite*>(node->getChildren().at(1));
    ASSERT_NE(sprite, nullptr);
    // The flip applies to the picture alone. Size and position stay the same in both directions,
    // at half the button's 40 points and two points above its middle.
    EXPECT_EQ(sprite->isFlippedX(), flipped);
    EXPECT_NEAR(sprite->getBoundingBox().size.width, 20, 0.01f);
    EXPECT_EQ(sprite->getPosition(), Vec2(20, 22));
  }
}

TEST_F(HomeSelectorTest, TheBackArrowPointsBackAndThePageArrowsPointToTheirPages) {
  // The lists' two kinds of page buttons: the shared lists' own and the band's
  // of My stuff, drawn with the screen's standard back button.
  auto* shared = HomeProjectSelectorShared::create(screen->getRootLayer(), screen->getContentLayer(),
                                                   Size(760, 200), {"favorites"});
  ASSERT_NE(shared, nullptr);
  shared->setPosition(20, 280);
  screen->getContentLayer()->addChild(shared);
  auto* banded = HomeProjectSelectorShared::create(screen->getRootLayer(), screen->getContentLayer(),
                                                   Size(760, 200), {"favorites"});
  ASSERT_NE(banded, nullptr);
  // The two lists are 200 high and placed 210 apart, so their buttons don't cover each other when
  // the pixels are read.
  banded->setPosition(20, 70);
  screen->getContentLayer()->addChild(banded);
  // Filled in by createPageButtons() through references.
  PEButton* previous = nullptr;
  PEButton* next = nullptr;
  // Away from the list's own page buttons in its top corners.
  ProjectListBand::createPageButtons(banded, 120, [] {}, previous, next);
  ASSERT_NE(previous, nullptr);
  ASSERT_NE(next, nullptr);
  struct Case {
    const char* name;
    PEButton* button;
    const char* points;
  };
  const Case cases[] = {
      {"back", screen->getBackButton(), "<"},
      {"shared previous", shared->getPrevPageButton(), "<"},
      {"shared next", shared->getNextPageButton(), ">"},
      {"band previous", previous, "<"},
      {"band next", next, ">"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.button, nullptr) << c.name;
    // Enabled so that each arrow is judged in the look of a button that can be tapped.
    c.button->setEnabled(true);
  }
  // The buttons have to be drawn before chevronOf() can find them in the last frame.
  frames(2);
  screenshot("home-arrow-directions");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arrow is the button face's last child.
    engine::Node* arrow = c.button->getNode()->getChildren().back();
    EXPECT_EQ(chevronOf(arrow), c.points);
  }
}

TEST_F(HomeSelectorTest, TheScrollRuleTable) {
  struct Case {
    const char* name;
    Vec2 velocity;
    int touches;
    Vec2 moved;
    bool horizontal;
    bool vertical;
    bool scrolling;
  };
  // Both limits are exclusive: a speed of 1 or a drag of 32 points is still at rest. A drag needs
  // a finger down and scrolling switched on along its axis. A glide needs neither, as the sideways
  // case with both switches off shows.
  const Case cases[] = {
      {"at rest", {0, 0}, 0, {0, 0}, false, true, false},
      {"gliding at 1", {0, 1}, 0, {0, 0}, false, true, false},
      {"gliding at 1.1", {0, 1.1f}, 0, {0, 0}, false, true, true},
      {"gliding sideways at -1.1", {-1.1f, 0}, 0, {0, 0}, false, false, true},
      {"dragged 32", {0, 0}, 1, {0, 32}, false, true, false},
      {"dragged 33", {0, 0}, 1, {0, 33}, false, true, true},
      {"dragged -33", {0, 0}, 1, {0, -33}, false, true, true},
      {"dragged 33 on a fixed grid", {0, 0}, 1, {0, 33}, false, false, false},
      {"dragged 33 sideways", {0, 0}, 1, {33, 0}, true, false, true},
      {"dragged 33 sideways without horizontal scroll", {0, 0}, 1, {33, 0}, false, true, false},
      {"moved 33 but lifted", {0, 0}, 0, {0, 33}, false, true, false},
  };
  for (const Case& c : cases) {
    HomeSelector::ScrollState state;
    state.velocity = c.velocity;
    state.touchCount = c.touches;
    state.touchStart = Vec2(100, 100);
    // The start is away from zero, so the rule has to use the distance moved and not the location
    // itself.
    state.touchLocation = Vec2(100, 100) + c.moved;
    state.horizontalScroll = c.horizontal;
    state.verticalScroll = c.vertical;
    EXPECT_EQ(HomeSelector::isScrolling(state), c.scrolling) << c.name;
  }
}

TEST_F(HomeSelectorTest, AFingerDraggedOverATallGridCountsAsScrollingAndAResizeKeepsItScrollable) {
  Grid* grid = makeGrid(Size(600, 400));
  grid->setPosition(100, 50);
  // Nine cards make three rows and need 530 points, more than the view's 400, so dragging is
  // switched on.
  for (int i = 0; i < 9; ++i) grid->addItem(card(), -1);
  ASSERT_TRUE(grid->getScrollingLayer()->verticalScrollEnabled);
  frame();
  EXPECT_FALSE(grid->isScrolling());
  const Vec2 start = grid->convertToWorldSpace(Vec2(300, 200));
  began(toWindow(start));
  step();
  // A finger resting on the grid is not scrolling yet, so a tap on a card can still count as a
  // tap.
  EXPECT_FALSE(grid->isScrolling());
  // Ten moves of 6 points add up to 60, well past the limit of 32, with a frame after each so that
  // the scroller follows.
  for (int i = 1; i <= 10; ++i) {
    moved(toWindow(start + Vec2(0, 6.0f * i)));
    step();
  }
  EXPECT_TRUE(grid->isScrolling());
  ended(toWindow(start + Vec2(0, 60)));
  // Lifting the finger can leave the grid gliding; these frames let the speed fall to the limit or
  // below.
  frames(120);
  EXPECT_FALSE(grid->isScrolling());
  // Taller than the new view still: dragging stays on.
  grid->resize(Size(600, 300));
  EXPECT_TRUE(grid->getScrollingLayer()->verticalScrollEnabled);
  // The same 530 points of rows now fit into 900, so there is nothing left to scroll.
  grid->resize(Size(600, 900));
  EXPECT_FALSE(grid->getScrollingLayer()->verticalScrollEnabled);
}

}  // namespace
}  // namespace uitest
