// How layouts arrange their widget children: linear runs with margins and
// gravity, and relative placement against the parent and against siblings.
#include "UiFixture.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/RelativeLayoutParameter.h"

namespace uitest {
namespace {

using engine::ui::LayoutParameter;
using engine::ui::LinearLayoutParameter;
using engine::ui::Margin;
using engine::ui::RelativeLayoutParameter;
using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

class LayoutManagerTest : public WidgetTest {
 protected:
  // The type is set before any child is added, because the child's layout parameter follows from
  // the type of its parent.
  Layout* layout(Layout::Type type, const Size& size) {
    Layout* made = Layout::create();
    made->setContentSize(size);
    made->setLayoutType(type);
    scene->addChild(made);
    return made;
  }

  // Sets no layout parameter itself: the tests find a linear one in horizontal and vertical
  // layouts, a relative one in relative layouts and none in absolute ones.
  static Widget* box(Layout* parent, const Size& size, const Vec2& anchor = Vec2(0.5f, 0.5f)) {
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(size);
    widget->setAnchorPoint(anchor);
    parent->addChild(widget);
    return widget;
  }

  // Gives null when the widget carries another kind of parameter. The tests use the result
  // unchecked, so the parent must be horizontal or vertical.
  static LinearLayoutParameter* linear(Widget* widget) {
    return dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter());
  }
  static RelativeLayoutParameter* relative(Widget* widget) {
    return dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
  }
};

// With left margin 10 and right margin 5, the first child spans 10 to 110, centre 60. The next
// starts at 110 + 5 + 10 = 125, centre 175, and the third at 240, centre 290. In y the centre is
// 200 - 20 = 180.
TEST_F(LayoutManagerTest, AHorizontalRunStartsEachChildAtThePreviousRightEdgePlusMargins) {
  Layout* row = layout(Layout::Type::HORIZONTAL, Size(600, 200));
  std::vector<Widget*> children;
  for (int i = 0; i < 3; ++i) {
    Widget* child = box(row, Size(100, 40));
    linear(child)->setMargin(Margin(10, 0, 5, 0));
    children.push_back(child);
  }
  row->forceDoLayout();
  const float expectedX[] = {60, 175, 290};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(children[i]->getPositionX(), expectedX[i]) << "child " << i;
    EXPECT_FLOAT_EQ(children[i]->getPositionY(), 180.0f) << "top by default";
  }
}

// Expected positions are those of the anchor, so the same place gives different numbers: centred
// in 300, the child spans 100 to 200, which is x 100 for anchor 0 and 200 for anchor 1. Gravity
// along the run, such as LEFT in a horizontal layout, has no effect and gives the default.
TEST_F(LayoutManagerTest, GravityPicksTheCrossAxisPosition) {
  const struct {
    Layout::Type type;
    Gravity gravity;
    Vec2 anchor;
    Vec2 expected;
  } cases[] = {
      // A horizontal layout 300 × 200, a child 100 × 40.
      {Layout::Type::HORIZONTAL, Gravity::NONE, Vec2(0.5f, 0.5f), Vec2(50, 180)},
      {Layout::Type::HORIZONTAL, Gravity::LEFT, Vec2(0.5f, 0.5f), Vec2(50, 180)},
      {Layout::Type::HORIZONTAL, Gravity::TOP, Vec2(0, 0), Vec2(0, 160)},
      {Layout::Type::HORIZONTAL, Gravity::BOTTOM, Vec2(0.5f, 0.5f), Vec2(50, 20)},
      {Layout::Type::HORIZONTAL, Gravity::CENTER_VERTICAL, Vec2(0, 0), Vec2(0, 80)},
      // A vertical layout 300 × 200.
      {Layout::Type::VERTICAL, Gravity::NONE, Vec2(0, 0), Vec2(0, 160)},
      {Layout::Type::VERTICAL, Gravity::RIGHT, Vec2(0.5f, 0.5f), Vec2(250, 180)},
      {Layout::Type::VERTICAL, Gravity::CENTER_HORIZONTAL, Vec2(0, 0), Vec2(100, 160)},
      {Layout::Type::VERTICAL, Gravity::CENTER_HORIZONTAL, Vec2(1, 1), Vec2(200, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " gravity "
                                    << static_cast<int>(c.gravity));
    // A new parent for each case keeps earlier children out of the run, which would otherwise
    // shift the next one along.
    Layout* parent = layout(c.type, Size(300, 200));
    Widget* child = box(parent, Size(100, 40), c.anchor);
    linear(child)->setGravity(c.gravity);
    parent->forceDoLayout();
    EXPECT_EQ(child->getPosition(), c.expected);
  }
}

TEST_F(LayoutManagerTest, AVerticalRunStacksChildrenDownwardsWithTheirMargins) {
  Layout* column = layout(Layout::Type::VERTICAL, Size(300, 500));
  Widget* first = box(column, Size(100, 40), Vec2(0, 0));
  // Top margin 10 puts the first child's top at 490 and its bottom at 450; the bottom margin of 20
  // then moves the run to 430.
  linear(first)->setMargin(Margin(7, 10, 0, 20));
  Widget* second = box(column, Size(100, 60), Vec2(0.5f, 0.5f));
  linear(second)->setMargin(Margin(0, 5, 0, 0));
  // A plain node is no widget and has nothing to arrange, so the pass has to step over it.
  column->addChild(engine::Node::create());
  column->forceDoLayout();
  EXPECT_EQ(first->getPosition(), Vec2(7, 450));
  // The run continues 20 below the first child's bottom edge at 450.
  EXPECT_EQ(second->getPosition(), Vec2(50, 430 - 30 - 5));
}

TEST_F(LayoutManagerTest, ChildrenWithoutALinearParameterStayPutAndDoNotAdvanceTheRun) {
  Layout* row = layout(Layout::Type::HORIZONTAL, Size(600, 200));
  Widget* first = box(row, Size(100, 40), Vec2(0, 0));
  Widget* stranger = box(row, Size(100, 40), Vec2(0, 0));
  // A relative parameter in a linear layout can't be used, so this child is skipped. The third
  // then starts at 100, where the first ends, and not at 200.
  stranger->setLayoutParameter(RelativeLayoutParameter::create());
  stranger->setPosition(Vec2(400, 5));
  Widget* third = box(row, Size(100, 40), Vec2(0, 0));
  row->forceDoLayout();
  EXPECT_EQ(first->getPosition(), Vec2(0, 160));
  EXPECT_EQ(stranger->getPosition(), Vec2(400, 5));
  EXPECT_EQ(third->getPosition(), Vec2(100, 160));
}

// Margins count only from an edge the child is aligned to: 1 + 50 = 51 from the left, 300 - 3 - 50
// = 247 from the right, 200 - 2 - 20 = 178 from the top, 4 + 20 = 24 from the bottom. A centred
// axis ignores them and gives 150 or 100. NONE acts as top left.
TEST_F(LayoutManagerTest, RelativeAlignmentsAgainstTheParentIncludeTheirMargins) {
  // A parent 300 × 200, a child 100 × 40 anchored at its centre, margins
  // left 1, top 2, right 3, bottom 4.
  const struct {
    Align align;
    Vec2 expected;
  } cases[] = {
      {Align::NONE, Vec2(51, 178)},
      {Align::PARENT_TOP_LEFT, Vec2(51, 178)},
      {Align::PARENT_TOP_CENTER_HORIZONTAL, Vec2(150, 178)},
      {Align::PARENT_TOP_RIGHT, Vec2(247, 178)},
      {Align::PARENT_LEFT_CENTER_VERTICAL, Vec2(51, 100)},
      {Align::CENTER_IN_PARENT, Vec2(150, 100)},
      {Align::PARENT_RIGHT_CENTER_VERTICAL, Vec2(247, 100)},
      {Align::PARENT_LEFT_BOTTOM, Vec2(51, 24)},
      {Align::PARENT_BOTTOM_CENTER_HORIZONTAL, Vec2(150, 24)},
      {Align::PARENT_RIGHT_BOTTOM, Vec2(247, 24)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    Layout* parent = layout(Layout::Type::RELATIVE, Size(300, 200));
    Widget* child = box(parent, Size(100, 40));
    relative(child)->setAlign(c.align);
    relative(child)->setMargin(Margin(1, 2, 3, 4));
    parent->forceDoLayout();
    EXPECT_EQ(child->getPosition(), c.expected);
  }
}

// The margin used is the one facing the reference or the aligned edge. Above gives 160 + 4 = 164,
// below 100 - 2 - 10 = 88, left 100 - 3 - 20 = 77 and right 200 + 1 = 201. Aligned tops give 160 -
// 2 - 10 = 148. Centring uses no margin: 100 + (100 - 20) / 2 = 140.
TEST_F(LayoutManagerTest, RelativeAlignmentsAgainstASiblingIncludeTheirMargins) {
  // The reference spans (100, 100) to (200, 160); the child is 20 × 10,
  // anchored at its lower left corner; margins left 1, top 2, right 3, bottom 4.
  const struct {
    Align align;
    Vec2 expected;
  } cases[] = {
      {Align::LOCATION_ABOVE_LEFTALIGN, Vec2(101, 164)},
      {Align::LOCATION_ABOVE_CENTER, Vec2(140, 164)},
      {Align::LOCATION_ABOVE_RIGHTALIGN, Vec2(177, 164)},
      {Align::LOCATION_LEFT_OF_TOPALIGN, Vec2(77, 148)},
      {Align::LOCATION_LEFT_OF_CENTER, Vec2(77, 125)},
      {Align::LOCATION_LEFT_OF_BOTTOMALIGN, Vec2(77, 104)},
      {Align::LOCATION_RIGHT_OF_TOPALIGN, Vec2(201, 148)},
      {Align::LOCATION_RIGHT_OF_CENTER, Vec2(201, 125)},
      {Align::LOCATION_RIGHT_OF_BOTTOMALIGN, Vec2(201, 104)},
      {Align::LOCATION_BELOW_LEFTALIGN, Vec2(101, 88)},
      {Align::LOCATION_BELOW_CENTER, Vec2(140, 88)},
      {Align::LOCATION_BELOW_RIGHTALIGN, Vec2(177, 88)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    Layout* parent = layout(Layout::Type::RELATIVE, Size(300, 200));
    Widget* reference = box(parent, Size(100, 60), Vec2(0, 0));
    relative(reference)->setRelativeName("ref");
    relative(reference)->setAlign(Align::PARENT_LEFT_BOTTOM);
    // Aligned to the parent's lower left, the left and bottom margins of 100 become the
    // reference's position (100, 100).
    relative(reference)->setMargin(Margin(100, 0, 0, 100));
    Widget* child = box(parent, Size(20, 10), Vec2(0, 0));
    relative(child)->setAlign(c.align);
    relative(child)->setRelativeToWidgetName("ref");
    relative(child)->setMargin(Margin(1, 2, 3, 4));
    parent->forceDoLayout();
    EXPECT_EQ(child->getPosition(), c.expected);
  }
}

// When below is first looked at, its reference has no place yet, so it must wait for another pass.
// Then a stands at 200 - 20 = 180 and below goes to 180 - 20 = 160.
TEST_F(LayoutManagerTest, AChildListedBeforeItsReferenceIsPlacedInALaterPass) {
  Layout* parent = layout(Layout::Type::RELATIVE, Size(300, 200));
  Widget* below = box(parent, Size(50, 20), Vec2(0, 0));
  relative(below)->setAlign(Align::LOCATION_BELOW_LEFTALIGN);
  relative(below)->setRelativeToWidgetName("a");
  Widget* a = box(parent, Size(50, 20), Vec2(0, 0));
  relative(a)->setRelativeName("a");
  relative(a)->setAlign(Align::PARENT_TOP_LEFT);
  parent->forceDoLayout();
  EXPECT_EQ(a->getPosition(), Vec2(0, 180));
  EXPECT_EQ(below->getPosition(), Vec2(0, 160));
}

// Each of the two waits for the other to be placed first, so neither ever is. The layout must
// still come to an end, leaving both at the positions set by hand, with isPut false.
TEST_F(LayoutManagerTest, ChildrenThatReferToEachOtherAreNeverPlaced) {
  Layout* parent = layout(Layout::Type::RELATIVE, Size(300, 200));
  Widget* a = box(parent, Size(50, 20), Vec2(0, 0));
  relative(a)->setRelativeName("a");
  relative(a)->setRelativeToWidgetName("b");
  relative(a)->setAlign(Align::LOCATION_BELOW_CENTER);
  a->setPosition(Vec2(7, 8));
  Widget* b = box(parent, Size(50, 20), Vec2(0, 0));
  relative(b)->setRelativeName("b");
  relative(b)->setRelativeToWidgetName("a");
  relative(b)->setAlign(Align::LOCATION_ABOVE_CENTER);
  b->setPosition(Vec2(9, 10));
  Widget* orphan = box(parent, Size(50, 20), Vec2(0, 0));
  // No widget has this name. Unlike the pair above, this child is still placed and loses its
  // position (100, 100): its left margin gives x 6, and y is 0.
  relative(orphan)->setRelativeToWidgetName("nobody");
  relative(orphan)->setAlign(Align::LOCATION_RIGHT_OF_TOPALIGN);
  relative(orphan)->setMargin(Margin(6, 0, 0, 0));
  orphan->setPosition(Vec2(100, 100));
  parent->forceDoLayout();
  EXPECT_EQ(a->getPosition(), Vec2(7, 8));
  EXPECT_EQ(b->getPosition(), Vec2(9, 10));
  EXPECT_FALSE(relative(a)->isPut());
  EXPECT_EQ(orphan->getPosition(), Vec2(6, 0)) << "a missing reference stands at the origin";
}

// Children of an absolute layout get no layout parameter, and the layout creates no manager, so
// even a forced pass has nothing to move them with. Code that reads the parameter has to expect
// null here.
TEST_F(LayoutManagerTest, AnAbsoluteLayoutNeverMovesItsChildren) {
  Layout* parent = layout(Layout::Type::ABSOLUTE, Size(300, 200));
  Widget* child = box(parent, Size(50, 20));
  child->setPosition(Vec2(33, 44));
  EXPECT_EQ(child->getLayoutParameter(), nullptr);
  parent->forceDoLayout();
  EXPECT_EQ(child->getPosition(), Vec2(33, 44));
  EXPECT_EQ(parent->createLayoutManager(), nullptr);
}

}  // namespace
}  // namespace uitest
