// Keyboard focus moved with the direction keys between the widgets of
// nested horizontal and vertical layouts.
#include "UiFixture.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerFocus.h"
#include "engine/ui/LinearLayoutParameter.h"

namespace uitest {
namespace {

using Key = engine::EventKeyboard::KeyCode;

// Writes each focus change as "losing -> getting", with "none" for a null side, so a test can
// check both where focus ended up and that no needless event was sent.
class LayoutFocusTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    focusListener = engine::EventListenerFocus::create();
    focusListener->onFocusChanged = [this](Widget* losing, Widget* getting) {
      trace.push_back((losing != nullptr ? losing->getName() : std::string("none")) + " -> " +
                      (getting != nullptr ? getting->getName() : std::string("none")));
    };
    // The listener's lambda holds this fixture, and a fixed priority ties it to no node, so
    // TearDown has to remove it before the fixture goes away.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(focusListener, 2);
  }
  void TearDown() override {
    director->getEventDispatcher()->removeEventListener(focusListener);
    WidgetTest::TearDown();
  }

  Layout* layout(engine::Node* parent, const std::string& name, Layout::Type type, const Size& size,
                 const Vec2& position = Vec2::ZERO) {
    Layout* made = Layout::create();
    made->setName(name);
    made->setLayoutType(type);
    made->setContentSize(size);
    made->setPosition(position);
    parent->addChild(made);
    return made;
  }

  // A 50 × 50 widget; layouts arrange it, or it stays where it was put.
  static Widget* item(Layout* parent, const std::string& name, const Vec2& position = Vec2::ZERO) {
    Widget* widget = Widget::create();
    widget->setName(name);
    // Turns off sizing from the content, so that the explicit 50 × 50 counts.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(50, 50));
    widget->setAnchorPoint(Vec2::ZERO);
    widget->setPosition(position);
    parent->addChild(widget);
    return widget;
  }

  static void linearGravityBottom(Widget* widget) {
    auto* parameter = dynamic_cast<engine::ui::LinearLayoutParameter*>(widget->getLayoutParameter());
    // A failed ASSERT leaves only this helper, not the calling test, and it needs the void return
    // type.
    ASSERT_NE(parameter, nullptr);
    parameter->setGravity(engine::ui::LinearLayoutParameter::LinearGravity::BOTTOM);
  }

  // Clearing the trace comes last, so an event caused by the request itself isn't counted.
  // Navigation is a static switch which one test turns off, so it is turned on again here each
  // time.
  void focus(Widget* widget) {
    widget->requestFocus();
    Widget::enableDpadNavigation(true);
    trace.clear();
  }

  // Releases the key and answers the name of the focused widget.
  std::string press(Key key) {
    engine::EventKeyboard event(key, false);
    director->getEventDispatcher()->dispatchEvent(&event);
    Widget* focused = Widget::getCurrentFocusedWidget();
    return focused != nullptr ? focused->getName() : "none";
  }

  engine::EventListenerFocus* focusListener = nullptr;
};

TEST_F(LayoutFocusTest, RightFromTheLastWidgetStaysUnlessTheLayoutLoops) {
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(300, 50));
  item(row, "a");
  item(row, "b");
  Widget* c = item(row, "c");
  // The children have no useful positions until the layout has run, so the tests do this before
  // moving focus.
  row->forceDoLayout();
  focus(c);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "c");
  EXPECT_TRUE(trace.empty());

  // Looping works at both ends: right from c gives a, and left from a gives c again.
  row->setLoopFocus(true);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "a");
  EXPECT_EQ(trace, (Trace{"c -> a"}));
  trace.clear();
  EXPECT_EQ(press(Key::KEY_LEFT_ARROW), "c");
  EXPECT_EQ(trace, (Trace{"a -> c"}));
}

TEST_F(LayoutFocusTest, AFocusDisabledWidgetIsSkippedWithoutAnEvent) {
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(300, 50));
  Widget* a = item(row, "a");
  // The step must show as one change from a to c, never as a pass through b.
  item(row, "b")->setFocusEnabled(false);
  item(row, "c");
  row->forceDoLayout();
  focus(a);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "c");
  EXPECT_EQ(trace, (Trace{"a -> c"}));
  trace.clear();
  EXPECT_EQ(press(Key::KEY_LEFT_ARROW), "a");
  EXPECT_EQ(trace, (Trace{"c -> a"}));
  trace.clear();
  EXPECT_EQ(press(Key::KEY_A), "a") << "other keys are ignored";
  EXPECT_EQ(press(Key::KEY_UP_ARROW), "a") << "across a lone row nothing moves";
  EXPECT_TRUE(trace.empty());
}

TEST_F(LayoutFocusTest, ASearchThatWrapsBackOverFocusDisabledWidgetsEnds) {
  // The search past c skips the plain node and wraps to x; neither x nor c
  // takes focus, so stepping on would go round for ever.
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(300, 50));
  item(row, "x")->setFocusEnabled(false);
  Widget* c = item(row, "c");
  row->addChild(engine::Node::create());
  row->forceDoLayout();
  focus(c);
  // Switched off only after it has taken focus, so the search starts at c while c is no longer a
  // possible target.
  c->setFocusEnabled(false);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "c");
  EXPECT_TRUE(trace.empty());
}

TEST_F(LayoutFocusTest, FocusEnteringANestedLayoutPicksTheNearestChild) {
  // x at the left, level with q, the lower of the column's two widgets.
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(400, 200));
  Widget* x = item(row, "x");
  // Puts x at the bottom of the row, spanning y 0 to 50. In the column, p spans 150 to 200 and q
  // 100 to 150, so q is the nearer one although p comes first.
  linearGravityBottom(x);
  Layout* column = layout(row, "column", Layout::Type::VERTICAL, Size(100, 200));
  item(column, "p");
  item(column, "q");
  row->forceDoLayout();
  // The column needs its own pass to place p and q; the choice between them depends on those
  // positions.
  column->forceDoLayout();
  focus(x);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "q");
  EXPECT_EQ(trace, (Trace{"x -> q"}));
}

TEST_F(LayoutFocusTest, FocusWrappingIntoANestedLayoutFromItsFarSidePicksTheFarthestChild) {
  // The column comes first; y, level with its upper widget p, is last, and the
  // row loops, so right from y enters the column from the wrong side.
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(400, 200));
  row->setLoopFocus(true);
  Layout* column = layout(row, "column", Layout::Type::VERTICAL, Size(100, 200));
  item(column, "p");
  item(column, "q");
  // By default y sits at the top of the row, spanning 150 to 200 like p, so p is the nearest and q
  // the farthest. Picking the first or the nearest child would give p.
  Widget* y = item(row, "y");
  row->forceDoLayout();
  column->forceDoLayout();
  focus(y);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "q");
  EXPECT_EQ(trace, (Trace{"y -> q"}));
}

TEST_F(LayoutFocusTest, AcrossAColumnFocusLeavesThroughTheParentUnlessTheColumnIsLastThatWay) {
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(400, 200));
  Layout* column = layout(row, "column", Layout::Type::VERTICAL, Size(100, 200));
  Widget* a = item(column, "a");
  item(column, "b");
  item(row, "z");
  row->forceDoLayout();
  column->forceDoLayout();
  focus(a);
  EXPECT_EQ(press(Key::KEY_DOWN_ARROW), "b");
  // The column doesn't loop, so the second press moves nothing and adds nothing to the trace,
  // which holds just two entries after three presses.
  EXPECT_EQ(press(Key::KEY_DOWN_ARROW), "b") << "the column's end";
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "z");
  EXPECT_EQ(trace, (Trace{"a -> b", "b -> z"}));

  // With the column last in the row, right has nowhere to go.
  trace.clear();
  // The higher z order places the column after z once the children are sorted, so no sibling
  // follows it to the right. Sorting is called here so that the new order holds before the key
  // arrives.
  column->setLocalZOrder(1);
  row->sortAllChildren();
  focus(a);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "a");
  EXPECT_TRUE(trace.empty());
}

TEST_F(LayoutFocusTest, AnOverridingSearchAnswersFirstAndSwitchingNavigationOffStopsTheKeys) {
  Layout* row = layout(scene, "row", Layout::Type::HORIZONTAL, Size(300, 50));
  Widget* a = item(row, "a");
  Widget* b = item(row, "b");
  Widget* c = item(row, "c");
  row->forceDoLayout();
  // Answers c for right, past its neighbour b, so the result can't come from the normal search.
  // Other directions get null.
  a->onNextFocusedWidget = [c](Widget::FocusDirection direction) {
    return direction == Widget::FocusDirection::RIGHT ? c : nullptr;
  };
  focus(a);
  EXPECT_EQ(press(Key::KEY_RIGHT_ARROW), "c");
  EXPECT_EQ(trace, (Trace{"a -> c"}));

  // Left from c would otherwise lead to b, as c has no search of its own. With navigation off the
  // same key event leaves focus alone.
  Widget::enableDpadNavigation(false);
  EXPECT_EQ(press(Key::KEY_LEFT_ARROW), "c");
  (void)b;
}

}  // namespace
}  // namespace uitest
