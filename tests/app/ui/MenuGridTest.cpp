// Menu grids in the window: rows and cells, taps through the one callback,
// and a scrolled menu whose arrows blink only toward hidden items and whose
// page and arrow keys scroll it.
#include "AppWindowFixture.h"
#include "engine/2d/MenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

// Items carry the tags 100, 101 and so on, and the shared callback writes the tag of the tapped
// item into a list, so a test can tell which item was hit and how often.
class MenuGridTest : public AppWindowTest {
 protected:
  void TearDown() override {
    // This static pointer outlives the test. It is cleared before the base class takes the scene
    // down, or it could point at a destroyed layer in the next test.
    PEScrollingLayer::activeScrollingLayer = nullptr;
    AppWindowTest::TearDown();
  }

  static std::vector<DialogMenuItem> items(int count) {
    std::vector<DialogMenuItem> made;
    for (int i = 0; i < count; ++i) {
      made.push_back({"item " + std::to_string(i), engine::Color3B(30, 40, 34), 100 + i, 0});
    }
    return made;
  }

  // Without an item size the menu works one out from the font size of 20; the last argument is the
  // spacing of 10 that is added to each cell.
  PEMenu* menu(int count, int columns, const Size& itemSize = Size::ZERO) {
    const int alignment = 1;
    return PEMenu::create(
        items(count),
        [this](engine::Ref* sender) {
          tapped.push_back(static_cast<engine::MenuItem*>(sender)->getTag());
        },
        columns, itemSize, alignment, 20, 10);
  }

  std::vector<int> tapped;
};

TEST_F(MenuGridTest, ItemsFillRowsFromTheTopLeftInCellsOfTheFirstItemsSize) {
  const int alignment = 0;
  // A menu without items isn't created at all, so callers must be ready for null.
  EXPECT_EQ(PEMenu::create({}, nullptr, 3, Size::ZERO, alignment, 20, 10), nullptr);
  PEMenu* grid = menu(7, 3);
  ASSERT_NE(grid, nullptr);
  // Seven items in three columns need a third row for the last one. Cells are 410 × 50 and
  // positions are item centres with y growing upwards: item 5 is in row 1, column 2, so x is 2 ×
  // 410 + 205 = 1025 and y is 150 − 50 − 25 = 75.
  EXPECT_EQ(grid->getRows(), 3);
  // 400 × 40 items (20 and 2 font sizes) plus the spacing.
  EXPECT_EQ(grid->getContentSize(), Size(3 * 410, 3 * 50));
  const auto& children = grid->getChildren();
  ASSERT_EQ(children.size(), 7u);
  EXPECT_EQ(children[0]->getPosition(), Vec2(205, 125));
  EXPECT_EQ(children[5]->getPosition(), Vec2(1025, 75));
  EXPECT_EQ(children[6]->getPosition(), Vec2(205, 25));  // alone at the left of the last row

  PEMenu* small = menu(4, 2, Size(150, 40));
  small->setPosition(100, 100);
  scene->addChild(small);
  frames(2);
  screenshot("menu-grid");
  // Cells here are 160 × 50 in a menu 100 high, so the centre of the second item is at 160 + 80 =
  // 240 and 100 − 25 = 75 from the menu's corner.
  began(Vec2(100 + 240, 100 + 75));  // row 0, column 1
  ended(Vec2(100 + 240, 100 + 75));
  EXPECT_EQ(tapped, (std::vector<int>{101}));
}

TEST_F(MenuGridTest, AScrolledMenuShowsArrowsOnlyTowardHiddenItemsAndScrollsByKeys) {
  engine::Layer* frameLayer = engine::Layer::create();
  frameLayer->setContentSize(Size(420, 120));
  frameLayer->setPosition(100, 150);
  scene->addChild(frameLayer);
  PEScrollingLayer* layer = PEScrollingLayer::create(0, 420, 120);
  frameLayer->addChild(layer);
  PEMenu* list = menu(6, 1, Size(400, 40));  // 300 high
  list->setPosition(0, -300);
  layer->innerNode->addChild(list);
  layer->setScrollRect(engine::Rect(0, 0, 420, 300));
  // Called once the layer is in its frame and has its scroll range. The arrows become children of
  // the frame, not of the moving inner node, so they stay in place while the items scroll.
  list->setScrollingLayer(layer, 16, 30);
  frame();

  // An arrow that doesn't exist counts as not shown.
  auto shown = [frameLayer](int tag) {
    engine::Node* arrow = frameLayer->getChildByTag(tag);
    return arrow != nullptr && arrow->isVisible();
  };
  struct Step {
    const char* name;
    KeyCode key;
    float expectedY;
    bool down;
    bool up;
  };
  // Each step starts where the one before ended, so their order matters. The inner node moves
  // between 120, the frame's height, and 300, the menu's height. A page is 120 and an arrow key
  // 24: 240 + 120 is held at 300, and 156 − 120 at 120. The down arrow shows below 300, the up
  // arrow above 120.
  const Step steps[] = {
      {"at the top", KeyCode::KEY_NONE, 120, true, false},
      {"page down", KeyCode::KEY_PAGE_DOWN, 240, true, true},
      {"page down to the limit", KeyCode::KEY_PAGE_DOWN, 300, false, true},
      {"up arrow", KeyCode::KEY_UP_ARROW, 276, true, true},
      {"page up to the limit", KeyCode::KEY_PAGE_UP, 156, true, true},
      {"page up to the top", KeyCode::KEY_PAGE_UP, 120, true, false},
      {"down arrow", KeyCode::KEY_DOWN_ARROW, 144, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.key != KeyCode::KEY_NONE) key(step.key);
    // Scrolling is animated; the position is read only after it has had time to come to rest.
    frames(40);
    EXPECT_NEAR(layer->innerNode->getPositionY(), step.expectedY, 0.01f);
    EXPECT_EQ(shown(PEMenu::kArrowDownTag), step.down);
    EXPECT_EQ(shown(PEMenu::kArrowUpTag), step.up);
  }
  EXPECT_FALSE(shown(1129));
  EXPECT_FALSE(shown(1131));
  screenshot("menu-grid-scrolled");

  // The lower arrow scrolls down by the frame's height when tapped, and blinks.
  auto* down = static_cast<PEButton*>(frameLayer->getChildByTag(PEMenu::kArrowDownTag));
  // The last step left the node at 144, so a tap brings it to 264. That is still short of 300, so
  // items remain hidden below and the arrow goes on blinking for the readings that follow.
  down->tap();
  frames(40);
  EXPECT_NEAR(layer->innerNode->getPositionY(), 264.0f, 0.01f);
  std::vector<int> opacities;
  // Twenty readings, six frames apart, must meet both full and zero opacity exactly. A change to
  // the blink's timing can make them miss one of the two.
  for (int i = 0; i < 120; i += 6) {
    opacities.push_back(down->getNode()->getOpacity());
    frames(6);
  }
  EXPECT_NE(std::find(opacities.begin(), opacities.end(), 255), opacities.end());
  EXPECT_NE(std::find(opacities.begin(), opacities.end(), 0), opacities.end());
}

TEST_F(MenuGridTest, AMenuThatFitsShowsNoArrowsAndADisabledMenuIsFaded) {
  engine::Layer* frameLayer = engine::Layer::create();
  frameLayer->setContentSize(Size(420, 120));
  scene->addChild(frameLayer);
  PEScrollingLayer* layer = PEScrollingLayer::create(0, 420, 120);
  frameLayer->addChild(layer);
  // Two rows of 50 make 100, less than the frame's 120, so there is nothing to scroll to.
  PEMenu* list = menu(2, 1, Size(400, 40));
  list->setPosition(0, -100);
  layer->innerNode->addChild(list);
  layer->setScrollRect(engine::Rect(0, 0, 420, 100));
  list->setScrollingLayer(layer, 16, 30);
  frame();
  // The arrows exist even when nothing is hidden and are merely invisible; these lines use them
  // without a null check.
  EXPECT_FALSE(frameLayer->getChildByTag(PEMenu::kArrowDownTag)->isVisible());
  EXPECT_FALSE(frameLayer->getChildByTag(PEMenu::kArrowUpTag)->isVisible());
  // Disabling fades the menu as a whole, and enabling it again must bring back full opacity.
  list->setEnabled(false);
  EXPECT_EQ(list->getOpacity(), 60);
  list->setEnabled(true);
  EXPECT_EQ(list->getOpacity(), 255);
}

}  // namespace
}  // namespace uitest
