// The list view: item layout with padding and margins, the selection through
// inserts, removals and taps, magnetic alignment and item destinations.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/ListView.h"

namespace uitest {
namespace {

using engine::ui::ListView;
using ListEvent = ListView::EventType;

// Lists built here write their selection events into one trace, in the order they arrive. The base
// fixture supplies the touch calls, the clock they read and the stepping of scroll animations, so
// a test controls time completely.
class ListViewTest : public ScrollingTest {
 protected:
  // A vertical list at (100, 100) of the given size.
  ListView* list(const Size& size) {
    ListView* made = ListView::create();
    made->setContentSize(size);
    made->setPosition(Vec2(100, 100));
    // The listener captures the fixture, so it must not outlive the test. Any event other than the
    // start of a selection is recorded as "end".
    made->addEventListener([this](engine::Ref*, ListEvent event) {
      selections.push_back(event == ListEvent::ON_SELECTED_ITEM_START ? "start" : "end");
    });
    scene->addChild(made);
    return made;
  }

  static Widget* item(const std::string& name, const Size& size) {
    Widget* widget = Widget::create();
    widget->setName(name);
    // Adapting to the content is switched off before the size is set, so the size given here
    // stands and the layout sums come out as expected.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(size);
    return widget;
  }

  Trace selections;
};

TEST_F(ListViewTest, ItemsStackWithPaddingAndMarginsInAContainerOfTheirTotalHeight) {
  ListView* view = list(Size(100, 120));
  view->setItemsMargin(10);
  view->setPadding(5, 5, 5, 5);
  for (int i = 0; i < 3; ++i) view->pushBackCustomItem(item("i" + std::to_string(i), Size(60, 40)));
  // Items get their places when the list is laid out, not when they are pushed, so the positions
  // are read only after this call.
  view->doLayout();
  // The height is 5 + 3 × 40 + 2 × 10 + 5 = 150. The first item's centre is then at 150 - 5 - 20 =
  // 125, and each further one lies 50 lower. Across, the left padding plus half the width gives 5
  // + 30 = 35.
  EXPECT_EQ(view->getInnerContainerSize(), Size(100, 150));
  const float centres[] = {125, 75, 25};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(view->getItem(i)->getPositionY(), centres[i]) << i;
    EXPECT_FLOAT_EQ(view->getItem(i)->getPositionX(), 35.0f) << i;
  }
  view->setGravity(ListView::Gravity::RIGHT);
  view->doLayout();
  EXPECT_FLOAT_EQ(view->getItem(0)->getPositionX(), 100.0f - 30.0f + 5.0f)
      << "at the right edge, moved by the left padding its margin carries";

  // One item needs only 5 + 40 + 5 = 50 points, so the container falls back to the view's 120.
  view->removeLastItem();
  view->removeLastItem();
  view->doLayout();
  EXPECT_EQ(view->getInnerContainerSize(), Size(100, 120)) << "never smaller than the view";
}

TEST_F(ListViewTest, TheSelectionFollowsInsertsAndRemovals) {
  ListView* view = list(Size(100, 120));
  // The default items pushed below are made from this model, so it has to be set before the first
  // of them.
  view->setItemModel(item("model", Size(50, 20)));
  for (int i = 0; i < 4; ++i) view->pushBackDefaultItem();
  EXPECT_EQ(view->getItems().size(), 4u);
  EXPECT_EQ(view->getCurSelectedIndex(), -1);
  view->setCurSelectedIndex(2);
  // Selecting by index reports only the end of a selection; the start belongs to a press.
  EXPECT_EQ(selections, (Trace{"end"}));
  // An index past the last item is ignored and the old selection stays.
  view->setCurSelectedIndex(9);
  EXPECT_EQ(view->getCurSelectedIndex(), 2);

  // The selection sticks to the item, not to the number. Removing an item in front lowers the
  // index from 2 to 1, and inserting at 1, the selected place itself, pushes it back to 2.
  view->removeItem(0);
  EXPECT_EQ(view->getCurSelectedIndex(), 1);
  view->insertDefaultItem(1);
  EXPECT_EQ(view->getCurSelectedIndex(), 2);
  // Index 4 equals the number of items at this point, so this appends. An insert behind the
  // selection leaves the index alone.
  view->insertCustomItem(item("late", Size(50, 20)), 4);
  EXPECT_EQ(view->getCurSelectedIndex(), 2);
  EXPECT_EQ(view->getIndex(view->getItem(4)), 4);
  // Removing the selected item clears the selection instead of passing it to a neighbour.
  view->removeItem(2);
  EXPECT_EQ(view->getCurSelectedIndex(), -1);
  // An index out of range removes nothing, so the count stays at 4.
  view->removeItem(17);
  EXPECT_EQ(view->getItems().size(), 4u);
  view->removeAllItems();
  EXPECT_TRUE(view->getItems().empty());
  EXPECT_EQ(view->getIndex(nullptr), -1);
}

TEST_F(ListViewTest, ATapOnAnItemSelectsItFromPressToReleaseAndADragOnlyStarts) {
  ListView* view = list(Size(200, 200));  // spans (100, 100) to (300, 300)
  for (int i = 0; i < 4; ++i) {
    Widget* row = item("row" + std::to_string(i), Size(200, 100));
    // The button covers its whole row and is what the touch hits. The list must therefore work out
    // the item from a touched descendant, not from the item itself.
    Widget* button = item("button" + std::to_string(i), Size(200, 100));
    button->setAnchorPoint(Vec2::ZERO);
    button->setTouchEnabled(true);
    row->addChild(button);
    view->pushBackCustomItem(row);
  }
  // Four rows of 100 fill a container of 400. At the top, row 0 covers y 200 to 300 in the world
  // and row 1 covers 100 to 200, as y grows upwards.
  view->jumpToTop();
  began(Vec2(200, 150));  // the second row
  EXPECT_EQ(selections, (Trace{"start"}));
  EXPECT_EQ(view->getCurSelectedIndex(), 1);
  ended(Vec2(200, 150));
  EXPECT_EQ(selections, (Trace{"start", "end"}));

  selections.clear();
  began(Vec2(200, 250));  // the first row
  now += 10;
  moved(Vec2(200, 280));  // past the take-over distance
  now += 10;
  // The list has taken the touch over for scrolling, so the release is no tap and no "end"
  // follows. The index chosen at the press remains.
  ended(Vec2(200, 280));
  EXPECT_EQ(selections, (Trace{"start"}));
  EXPECT_EQ(view->getCurSelectedIndex(), 0);
}

TEST_F(ListViewTest, CentreMagnetismCentresTheNearestItemAndMayLeaveSpaceBeyondTheEnds) {
  ListView* view = list(Size(100, 100));
  for (int i = 0; i < 5; ++i) view->pushBackCustomItem(item("i" + std::to_string(i), Size(100, 40)));
  view->doLayout();  // the container is 200 high; item i's centre is at 180 - 40 i
  view->jumpToTop();
  // Setting the type is enough to start a snap; no touch is needed. Centring the second item moves
  // the container from -100 to 50 - 140 = -90.
  view->setMagneticType(ListView::MagneticType::CENTER);
  // The view's centre (50 from the bottom of y = -100... content point 150) lies
  // nearest the second item, at 140.
  EXPECT_TRUE(view->isAutoScrolling());
  EXPECT_NEAR(animate(view), 0.959f, 0.01f) << "scrollTime, eased";
  EXPECT_NEAR(view->getInnerContainerPosition().y, 50.0f - 140.0f, 0.01f);

  // The first item may be centred, leaving 30 points empty above it.
  view->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  // The first pair of ratios is a point in the view and the second a point in the item. The result
  // of -130 lies 30 past -100, the usual limit at the top.
  EXPECT_NEAR(view->getInnerContainerPosition().y, 50.0f - 180.0f, 0.01f);
  // With the switch off, the same jump still asks for -130 but is held at 100 - 200 = -100.
  view->setMagneticAllowedOutOfBoundary(false);
  view->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  EXPECT_NEAR(view->getInnerContainerPosition().y, -100.0f, 0.01f) << "stopped at the content's end";
}

TEST_F(ListViewTest, AnUpwardFlickWithBothEndMagnetismEndsWithAnItemOnTheViewsBottom) {
  ListView* view = list(Size(100, 100));  // spans (100, 100) to (200, 200)
  for (int i = 0; i < 10; ++i) view->pushBackCustomItem(item("i" + std::to_string(i), Size(100, 40)));
  view->jumpToTop();  // y = -300
  view->setMagneticType(ListView::MagneticType::BOTH_END);
  // The snap started by the new type must finish first, or its movement would be counted as part
  // of the flick.
  animate(view);
  const float start = view->getInnerContainerPosition().y;
  began(Vec2(150, 110));
  for (int step = 1; step <= 6; ++step) {
    now += 10;
    const Vec2 point(150, 110.0f + 2.0f * static_cast<float>(step));
    // The sixth step is the release and not a move, so the finger travels 12 points in 60 ms.
    if (step < 6) {
      moved(point);
    } else {
      ended(point);
    }
  }
  ASSERT_TRUE(view->isAutoScrolling()) << "a flick of 200 points a second";
  animate(view);
  // The finger covers only 12 points, so a gain of more than 60 must come from the inertia. The
  // remainder is the signed distance to the nearest multiple of 40, so a value just short of a
  // multiple counts as close too. The position at the top, -300, would leave 20 and fail.
  const float y = view->getInnerContainerPosition().y;
  EXPECT_GT(y, start + 60.0f);
  // Item bottoms lie 40 apart from the container's bottom: one sits on the view's.
  EXPECT_NEAR(std::remainder(y, 40.0f), 0.0f, 0.05f) << y;
}

TEST_F(ListViewTest, ItemsInViewAnswerByPlaceAndDirection) {
  ListView* view = list(Size(100, 100));
  for (int i = 0; i < 5; ++i) view->pushBackCustomItem(item("i" + std::to_string(i), Size(100, 40)));
  view->jumpToTop();
  EXPECT_EQ(view->getLeftmostItemInCurrentView(), nullptr) << "a vertical list";
  EXPECT_EQ(view->getTopmostItemInCurrentView(), view->getItem(0));
  // At the top the view shows the container from 100 to 200. The third item covers 80 to 120, so
  // an item that is only partly visible still counts.
  EXPECT_EQ(view->getBottommostItemInCurrentView(), view->getItem(2));
  // The view's centre is at 150 in the container, inside the second item, which covers 120 to 160.
  EXPECT_EQ(view->getCenterItemInCurrentView(), view->getItem(1));
  view->jumpToBottom();
  EXPECT_EQ(view->getBottommostItemInCurrentView(), view->getItem(4));
  // The third item's centre is at 100, only 5 away from the point, while the fourth's is at 60 and
  // 35 away.
  EXPECT_EQ(view->getClosestItemToPosition(Vec2(50, 95), Vec2(0.5f, 0.5f)), view->getItem(2));
}

TEST_F(ListViewTest, AClonedListCopiesItsItemsModelMarginAndGravity) {
  ListView* model = list(Size(100, 100));
  model->setItemModel(item("model", Size(50, 20)));
  model->setItemsMargin(7);
  model->setGravity(ListView::Gravity::LEFT);
  model->pushBackDefaultItem();
  model->pushBackCustomItem(item("custom", Size(50, 30)));
  auto* copy = dynamic_cast<ListView*>(model->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getDescription(), "ListView");
  ASSERT_EQ(copy->getItems().size(), 2u);
  EXPECT_EQ(copy->getItem(1)->getName(), "custom");
  EXPECT_FLOAT_EQ(copy->getItemsMargin(), 7.0f);
  EXPECT_EQ(copy->getGravity(), ListView::Gravity::LEFT);
  // A new default item on the copy shows that the model came along too; the items already copied
  // could not prove that.
  copy->pushBackDefaultItem();
  EXPECT_EQ(copy->getItem(2)->getName(), "model");
}

}  // namespace
}  // namespace uitest
