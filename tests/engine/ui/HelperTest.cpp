// The shared widget helpers and the layout component that binds a node to
// its parent's edges and fractions.
#include "UiFixture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutComponent.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::ui::Helper;
using engine::ui::LayoutComponent;
using Edge = LayoutComponent::HorizontalEdge;
using VEdge = LayoutComponent::VerticalEdge;

using HelperTest = WidgetTest;

// The text has 3 characters in 5 bytes, and both numbers count characters. A length past the end
// is cut to what is left, so 5 from 1 gives the last two characters, and a start at or past the
// end gives an empty string.
TEST_F(HelperTest, SubstringsCountCharactersNotBytes) {
  const std::string text = "a\xE3\x81\x82z";  // "a", one three-byte character, "z"
  const struct {
    size_t start, length;
    std::string expected;
  } cases[] = {
      {1, 5, "\xE3\x81\x82z"}, {3, 1, ""}, {0, 2, "a\xE3\x81\x82"}, {4, 1, ""}, {0, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Helper::getSubStringOfUTF8String(text, c.start, c.length), c.expected)
        << "from " << c.start << " for " << c.length;
  }
  // The two characters asked for are valid, but one bad byte later on makes the whole string count
  // as invalid.
  EXPECT_EQ(Helper::getSubStringOfUTF8String("ab\xFF", 0, 2), "") << "invalid UTF-8";
}

// Each axis is judged alone. Insets 40 wide on a texture 30 wide become 1 wide at 30 / 2 = 15,
// while their height of 40 fits into 60 and stays. A texture without size gives an empty
// rectangle, not one of 1 × 1.
TEST_F(HelperTest, CapInsetsWiderOrTallerThanTheTextureCollapseToItsMiddle) {
  const struct {
    Rect insets;
    Size texture;
    Rect expected;
  } cases[] = {
      {Rect(10, 10, 40, 40), Size(30, 60), Rect(15, 10, 1, 40)},
      {Rect(10, 10, 40, 40), Size(60, 30), Rect(10, 15, 40, 1)},
      {Rect(10, 10, 40, 40), Size(60, 60), Rect(10, 10, 40, 40)},
      {Rect(10, 10, 40, 40), Size(0, 0), Rect(0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    const Rect result = Helper::restrictCapInsetRect(c.insets, c.texture);
    EXPECT_TRUE(result.equals(c.expected)) << result.origin.x << "," << result.origin.y << " "
                                           << result.size.width << "x" << result.size.height;
  }
}

TEST_F(HelperTest, SearchesWalkWidgetChildrenOnly) {
  Widget* root = Widget::create();
  Widget* first = Widget::create();
  first->setTag(1);
  first->setName("first");
  root->addChild(first);
  Widget* deep = Widget::create();
  deep->setTag(2);
  deep->setActionTag(20);
  first->addChild(deep);
  // A node that is not a widget ends the search on its branch, so the widget added below it cannot
  // be found by tag or by name.
  engine::Node* plain = engine::Node::create();
  root->addChild(plain);
  Widget* hidden = Widget::create();
  hidden->setTag(3);
  hidden->setName("hidden");
  plain->addChild(hidden);
  // Shares tag 2 with deep but is a direct child of root. A search level by level would find this
  // one first; depth first finds deep through first.
  Widget* twin = Widget::create();
  twin->setTag(2);
  root->addChild(twin);

  EXPECT_EQ(Helper::seekWidgetByTag(root, 2), deep) << "depth first";
  EXPECT_EQ(Helper::seekWidgetByTag(root, 3), nullptr) << "below a plain node";
  EXPECT_EQ(Helper::seekWidgetByName(root, "first"), first);
  EXPECT_EQ(Helper::seekWidgetByName(root, "hidden"), nullptr);
  EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 20), deep);
  EXPECT_EQ(Helper::seekWidgetByTag(nullptr, 1), nullptr);
}

// The node's box runs from y 300 to 350. Measured from the top of a window 800 high, its origin is
// the upper edge, 800 - 350 = 450, and not the lower one.
TEST_F(HelperTest, ABoundingBoxConvertsToWindowCoordinatesFromTheTop) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(Size(100, 50));
  node->setPosition(Vec2(200, 300));
  scene->addChild(node);
  const Rect screen = Helper::convertBoundingBoxToScreen(node);
  EXPECT_NEAR(screen.origin.x, 200.0f, 0.01f);
  EXPECT_NEAR(screen.origin.y, 800.0f - 350.0f, 0.01f);
  EXPECT_NEAR(screen.size.width, 100.0f, 0.01f);
  EXPECT_NEAR(screen.size.height, 50.0f, 0.01f);
}

// The owner is 100 × 50, anchored at its centre, in a parent of 400 × 200. Its edges therefore lie
// 50 and 25 from its position, which the numbers in the tests build on.
class LayoutComponentTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    parent = engine::Node::create();
    parent->setContentSize(Size(400, 200));
    scene->addChild(parent);
    owner = engine::Node::create();
    owner->setAnchorPoint(Vec2(0.5f, 0.5f));
    owner->setContentSize(Size(100, 50));
    parent->addChild(owner);
    component = LayoutComponent::bindLayoutComponent(owner);
  }

  // The parent's size has to change before the refresh, which works out the owner's place and size
  // from it.
  void resizeParent(const Size& size) {
    parent->setContentSize(size);
    component->refreshLayout();
  }

  engine::Node* parent = nullptr;
  engine::Node* owner = nullptr;
  LayoutComponent* component = nullptr;
};

TEST_F(LayoutComponentTest, ANodeCarriesOneComponentFoundByName) {
  // Binding again returns the component already there and doesn't add a second, so settings made
  // through an earlier pointer stay in force.
  EXPECT_EQ(LayoutComponent::bindLayoutComponent(owner), component);
  EXPECT_EQ(owner->getComponent("__ui_layout"), component);
  Widget* widget = Widget::create();
  EXPECT_EQ(widget->getOrCreateLayoutComponent(), widget->getOrCreateLayoutComponent());
}

TEST_F(LayoutComponentTest, EdgesKeepTheirMarginsWhenTheParentGrows) {
  component->setPosition(Vec2(330, 150));  // right edge 380, top edge 175
  // The right margin is 400 - 380 = 20, the top one 200 - 175 = 25, and the left one 330 - 50 =
  // 280.
  EXPECT_FLOAT_EQ(component->getRightMargin(), 20.0f);
  EXPECT_FLOAT_EQ(component->getTopMargin(), 25.0f);
  EXPECT_FLOAT_EQ(component->getLeftMargin(), 280.0f);
  component->setHorizontalEdge(Edge::Right);
  component->setVerticalEdge(VEdge::Top);
  // Held at the right and top, the owner's centre moves to 800 - 20 - 50 = 730 and 600 - 25 - 25 =
  // 550.
  resizeParent(Size(800, 600));
  EXPECT_EQ(owner->getPosition(), Vec2(730, 550));

  // The left and bottom margins are still the 280 and 125 recorded by setPosition, not the 680 and
  // 525 of the moved node, so the owner returns to its first position whatever the parent's size.
  component->setHorizontalEdge(Edge::Left);
  component->setVerticalEdge(VEdge::Bottom);
  resizeParent(Size(1000, 700));
  EXPECT_EQ(owner->getPosition(), Vec2(330, 150));
}

TEST_F(LayoutComponentTest, CentreStretchKeepsBothMarginsAndNeverGoesBelowZero) {
  component->setLeftMargin(30);
  component->setRightMargin(50);
  component->setHorizontalEdge(Edge::Center);
  component->setStretchWidthEnabled(true);
  // The parent already has this size; the call is made for its refresh. The width becomes 400 - 30
  // - 50 = 320, and the centre lies half of that to the right of the left margin.
  resizeParent(Size(400, 200));
  EXPECT_FLOAT_EQ(owner->getContentSize().width, 320.0f);
  EXPECT_FLOAT_EQ(owner->getPosition().x, 30.0f + 160.0f);
  // 60 - 30 - 50 would be -20, so the width stops at 0.
  resizeParent(Size(60, 200));
  EXPECT_FLOAT_EQ(owner->getContentSize().width, 0.0f);
}

TEST_F(LayoutComponentTest, PercentsFollowTheParentAndExcludeEdgesAndStretch) {
  // Percentages are fractions of the parent's size, 0.25 × 400 = 100, and take effect as they are
  // set, without a refresh.
  component->setPositionPercentXEnabled(true);
  component->setPositionPercentX(0.25f);
  EXPECT_FLOAT_EQ(owner->getPosition().x, 100.0f);
  component->setPercentWidthEnabled(true);
  component->setPercentWidth(0.5f);
  EXPECT_FLOAT_EQ(owner->getContentSize().width, 200.0f);
  resizeParent(Size(800, 200));
  EXPECT_FLOAT_EQ(owner->getPosition().x, 200.0f);
  EXPECT_FLOAT_EQ(owner->getContentSize().width, 400.0f);

  // Settings that would rule the same value switch each other off, and the latest one wins:
  // stretching ends the percent width, an edge ends the percent position, and a percent position
  // resets the edge to None.
  component->setStretchWidthEnabled(true);
  EXPECT_FALSE(component->isPercentWidthEnabled());
  component->setHorizontalEdge(Edge::Left);
  EXPECT_FALSE(component->isPositionPercentXEnabled());
  component->setPositionPercentXEnabled(true);
  EXPECT_EQ(component->getHorizontalEdge(), Edge::None);
}

// 70 / 0 has no useful result, so x records 0 and the owner goes to 0. The y fraction, 100 / 200,
// is recorded even though only x was switched to percent.
TEST_F(LayoutComponentTest, APositionInAParentWithoutWidthRecordsZeroPercent) {
  parent->setContentSize(Size(0, 200));
  component->setPositionPercentXEnabled(true);
  component->setPosition(Vec2(70, 100));
  EXPECT_FLOAT_EQ(owner->getPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(component->getPositionPercentX(), 0.0f);
  EXPECT_FLOAT_EQ(component->getPositionPercentY(), 0.5f);
}

TEST_F(LayoutComponentTest, MovingTheAnchorLeavesTheNodeInPlace) {
  component->setPosition(Vec2(100, 100));
  const engine::Rect before = owner->getBoundingBox();
  // The box's lower left corner is at (100 - 50, 100 - 25) = (50, 75). With the anchor moved
  // there, the position has to take that value for the box to stay put.
  component->setAnchorPosition(Vec2(0, 0));
  EXPECT_TRUE(owner->getBoundingBox().equals(before));
  EXPECT_EQ(owner->getPosition(), Vec2(50, 75));
}

TEST_F(LayoutComponentTest, ARefreshDescendsToTheChildrenUnlessTheSystemIsOff) {
  engine::Node* grandchild = engine::Node::create();
  grandchild->setContentSize(Size(10, 10));
  owner->addChild(grandchild);
  LayoutComponent* inner = LayoutComponent::bindLayoutComponent(grandchild);
  inner->setPercentWidthEnabled(true);
  inner->setPercentWidth(0.5f);
  component->setPercentWidthEnabled(true);
  component->setPercentWidth(0.5f);
  // One refresh on the owner reaches both levels: 800 × 0.5 = 400 for the owner, then 400 × 0.5 =
  // 200 for the grandchild.
  resizeParent(Size(800, 200));
  EXPECT_FLOAT_EQ(grandchild->getContentSize().width, 200.0f);

  Helper::changeLayoutSystemActiveState(false);
  // The owner still follows to 400 × 0.5 = 200, but the grandchild keeps its old 200 where a full
  // pass would give 100.
  resizeParent(Size(400, 200));
  EXPECT_FLOAT_EQ(owner->getContentSize().width, 200.0f);
  EXPECT_FLOAT_EQ(grandchild->getContentSize().width, 200.0f) << "the pass stops at the owner";
  // The switch is static and not tied to this component, so it is turned on again before the
  // component's own switch is tested.
  Helper::changeLayoutSystemActiveState(true);

  // An inactive component ignores the refresh itself: the owner stays at 200 instead of going to
  // 500.
  component->setActiveEnabled(false);
  resizeParent(Size(1000, 200));
  EXPECT_FLOAT_EQ(owner->getContentSize().width, 200.0f);
}

}  // namespace
}  // namespace uitest
