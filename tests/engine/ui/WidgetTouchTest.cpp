// Touches on widgets: which touches a widget claims, the phases and clicks it
// reports, how its highlight follows the finger, and how its phases climb to
// the widgets above it.
#include <functional>

#include "UiFixture.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventListenerFocus.h"

namespace uitest {
namespace {

using Step = std::function<void(WidgetTest*)>;

// The widget spans (100, 100) to (300, 200); inside and outside are points
// well within and well away from it.
const Vec2 kInside(150, 150);
// A second inside point away from the first, so a drag can change position without leaving the
// widget.
const Vec2 kInsideToo(250, 180);
const Vec2 kOutside(600, 500);

// One table row. The steps are sent in order, and expected is the whole trace, so an extra,
// missing or reordered entry fails the row.
struct Gesture {
  const char* name;
  std::vector<std::pair<const char*, Vec2>> steps;
  Trace expected;
};

class WidgetTouchTest : public WidgetTest {
 protected:
  // Feeds each step to the fixture's touch helpers. The phase must be one of the four words below;
  // any other matches no branch and sends nothing.
  void play(const Gesture& gesture) {
    for (const auto& [phase, point] : gesture.steps) {
      // Copied into a string so that == compares the text; on the plain char pointers it would
      // compare addresses.
      const std::string kind = phase;
      if (kind == "began") began(point);
      if (kind == "moved") moved(point);
      if (kind == "ended") ended(point);
      if (kind == "cancelled") cancelled(point);
    }
  }
};

TEST_F(WidgetTouchTest, GesturesReportTheirPhasesAndClickOnlyWhenReleasedOnTheWidget) {
  // Moves are reported even off the widget, and the release point decides the ending: in "leave
  // and end outside" the end at (600, 500) comes out as "w cancelled" with no click, while coming
  // back first restores both the end and the click. A touch that began outside stays unclaimed, so
  // its later move and end inside leave the trace empty.
  const Gesture gestures[] = {
      {"tap", {{"began", kInside}, {"ended", kInside}}, {"w began", "w ended", "w click"}},
      {"drag within", {{"began", kInside}, {"moved", kInsideToo}, {"ended", kInsideToo}},
       {"w began", "w moved", "w ended", "w click"}},
      {"leave and end outside", {{"began", kInside}, {"moved", kOutside}, {"ended", kOutside}},
       {"w began", "w moved", "w cancelled"}},
      {"leave and come back", {{"began", kInside}, {"moved", kOutside}, {"moved", kInside}, {"ended", kInside}},
       {"w began", "w moved", "w moved", "w ended", "w click"}},
      {"cancelled by the system", {{"began", kInside}, {"cancelled", kInside}}, {"w began", "w cancelled"}},
      {"began outside", {{"began", kOutside}, {"moved", kInside}, {"ended", kInside}}, {}},
  };
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    // The trace belongs to the fixture and is shared by the rows; without this, a row would be
    // compared with its predecessors' entries too.
    trace.clear();
    Widget* widget = touchable(scene, "w", Vec2(100, 100), Size(200, 100));
    // A release also focuses a widget that accepts focus; switching that off keeps these rows
    // about touches alone.
    widget->setFocusEnabled(false);
    play(gesture);
    EXPECT_EQ(trace, gesture.expected);
    // Holds for each row, whether the touch ended, was cancelled or was never claimed.
    EXPECT_FALSE(widget->isHighlighted());
    // The next row puts a new "w" on the same rectangle, so the old one must be gone or the two
    // would compete for the touch.
    widget->removeFromParent();
  }
}

TEST_F(WidgetTouchTest, TheHighlightFollowsTheFingerAndTheBrightStyleFollowsTheHighlight) {
  Widget* widget = touchable(scene, "w", Vec2(100, 100), Size(200, 100));
  EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::NORMAL);
  began(kInside);
  EXPECT_TRUE(widget->isHighlighted());
  EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::HIGHLIGHT);
  EXPECT_TRUE(widget->getTouchBeganPosition().fuzzyEquals(kInside, 0.01f));
  // Leaving drops the highlight but not the touch: the widget still hears the next move and lights
  // up again when the finger returns.
  moved(kOutside);
  EXPECT_FALSE(widget->isHighlighted());
  EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::NORMAL);
  moved(kInsideToo);
  EXPECT_TRUE(widget->isHighlighted());
  EXPECT_TRUE(widget->getTouchMovePosition().fuzzyEquals(kInsideToo, 0.01f));
  ended(kInsideToo);
  EXPECT_TRUE(widget->getTouchEndPosition().fuzzyEquals(kInsideToo, 0.01f));
  EXPECT_FALSE(widget->isHighlighted());
}

TEST_F(WidgetTouchTest, ATouchIsNotClaimedBelowADisabledWidgetOrAnInvisibleNode) {
  // Each row builds a fresh scene, parent and widget chain, and spoil changes exactly one node of
  // it, so an empty trace can be put down to that node.
  struct Case {
    const char* name;
    std::function<void(Widget* parent, engine::Node* grandparent, Widget* widget)> spoil;
  } cases[] = {
      {"widget disabled", [](Widget*, engine::Node*, Widget* w) { w->setEnabled(false); }},
      {"widget invisible", [](Widget*, engine::Node*, Widget* w) { w->setVisible(false); }},
      {"parent widget disabled", [](Widget* p, engine::Node*, Widget*) { p->setEnabled(false); }},
      {"grandparent node invisible", [](Widget*, engine::Node* g, Widget*) { g->setVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    engine::Node* grandparent = engine::Node::create();
    scene->addChild(grandparent);
    Widget* parent = Widget::create();
    grandparent->addChild(parent);
    Widget* widget = touchable(parent, "w", Vec2(100, 100), Size(200, 100));
    c.spoil(parent, grandparent, widget);
    began(kInside);
    ended(kInside);
    EXPECT_TRUE(trace.empty());
    // Takes the parent and the widget out of the scene with it, leaving nothing for the next row's
    // touch to hit.
    grandparent->removeFromParent();
  }
}

TEST_F(WidgetTouchTest, ATouchOutsideAnyClippingLayoutAboveIsNotClaimed) {
  // Both layouts clip, and only the inner one has its clipping type set explicitly. The widget is
  // larger than either visible area, so its own bounds cannot explain a refusal at the points
  // tried.
  Layout* outer = Layout::create();
  outer->setContentSize(Size(400, 400));
  outer->setClippingEnabled(true);
  scene->addChild(outer);
  Layout* inner = Layout::create();
  inner->setContentSize(Size(400, 400));
  inner->setPosition(Vec2(100, 100));
  inner->setClippingEnabled(true);
  inner->setClippingType(Layout::ClippingType::SCISSOR);
  outer->addChild(inner);
  // In outer coordinates the inner layout spans (100, 100) to (500, 500) and
  // the widget (100, 100) to (600, 600).
  Widget* widget = touchable(inner, "w", Vec2::ZERO, Size(500, 500));

  const struct {
    Vec2 point;
    bool claimed;
  } cases[] = {
      {Vec2(150, 150), true},   // inside both
      {Vec2(450, 200), false},  // inside inner, outside outer
      {Vec2(550, 550), false},  // inside the widget only
  };
  // The point (450, 200) is the telling one: x is below the inner layout's edge at 500 but past
  // the outer's at 400, so checking only the nearest clipping layout would claim it.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    trace.clear();
    began(c.point);
    ended(c.point);
    EXPECT_EQ(!trace.empty(), c.claimed);
  }
  // The clipping flag is read while a touch is held, and the cancel afterwards keeps that touch
  // from being left open.
  began(Vec2(150, 150));
  EXPECT_TRUE(widget->isAffectByClipping());
  cancelled(Vec2(150, 150));
}

TEST_F(WidgetTouchTest, PhasesClimbThroughEveryWidgetParentUpToTheFirstPlainNode) {
  engine::Node* plain = engine::Node::create();
  scene->addChild(plain);
  InterceptingWidget* above = InterceptingWidget::create("above", &trace);
  plain->addChild(above);
  InterceptingWidget* top = InterceptingWidget::create("top", &trace);
  scene->addChild(top);
  top->addChild(plain);
  InterceptingWidget* middle = InterceptingWidget::create("middle", &trace);
  above->addChild(middle);
  Widget* widget = touchable(middle, "w", Vec2(100, 100), Size(200, 100));

  // Parents hear a phase before the widget's own callback, nearest parent first. The click is not
  // passed up: "w click" has no "saw" entries.
  began(kInside);
  ended(kInside);
  // "top" is above a plain node and hears nothing.
  EXPECT_EQ(trace, (Trace{"middle saw w began", "above saw w began", "w began", "middle saw w ended",
                          "above saw w ended", "w ended", "w click"}));

  trace.clear();
  // With propagation off even the direct parent hears nothing, while the widget's own callbacks
  // are unchanged.
  widget->setPropagateTouchEvents(false);
  began(kInside);
  ended(kInside);
  EXPECT_EQ(trace, (Trace{"w began", "w ended", "w click"}));
}

TEST_F(WidgetTouchTest, AContainerThatTakesTheTouchOverTurnsTheEndIntoACancel) {
  InterceptingWidget* container = InterceptingWidget::create("view", &trace);
  // Makes the container clear the widget's highlight when it hears the move, as a view that starts
  // scrolling would.
  container->clearSenderHighlightOnMove = true;
  scene->addChild(container);
  touchable(container, "w", Vec2(100, 100), Size(200, 100));
  began(kInside);
  moved(kInsideToo);
  ended(kInsideToo);
  // The finger is released at (250, 180), still on the widget, yet no click follows: the lost
  // highlight decides the ending, not the position. The container is still told "ended" while the
  // widget reports "cancelled".
  EXPECT_EQ(trace, (Trace{"view saw w began", "w began", "view saw w moved", "w moved", "view saw w ended",
                          "w cancelled"}));
}

TEST_F(WidgetTouchTest, AClaimedTouchIsSwallowedUnlessTheWidgetLetsItThrough) {
  touchable(scene, "below", Vec2(100, 100), Size(200, 100));
  // Covers the same rectangle as "below" and is added later, so it is offered the touch first.
  Widget* above = touchable(scene, "above", Vec2(100, 100), Size(200, 100));
  EXPECT_TRUE(above->isSwallowTouches());
  began(kInside);
  ended(kInside);
  EXPECT_EQ(trace, (Trace{"above began", "above ended", "above click"}));

  trace.clear();
  above->setSwallowTouches(false);
  began(kInside);
  EXPECT_EQ(trace, (Trace{"above began", "below began"}));
  // Ends the touch that both widgets now hold.
  cancelled(kInside);

  // This widget is not made by the touchable helper, and the setting does not take: the getter
  // still answers false.
  Widget* untouchable = Widget::create();
  untouchable->setSwallowTouches(true);
  EXPECT_FALSE(untouchable->isSwallowTouches());
}

TEST_F(WidgetTouchTest, AReleaseFocusesTheWidgetWithOneFocusEventBeforeItsEndedCallback) {
  auto* listener = engine::EventListenerFocus::create();
  // Either side can be null, when no widget had the focus before or none gets it, and is then
  // written as "none".
  listener->onFocusChanged = [this](Widget* losing, Widget* getting) {
    trace.push_back(std::string("focus ") + (losing != nullptr ? losing->getName() : "none") + " -> " +
                    (getting != nullptr ? getting->getName() : "none"));
  };
  director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  Widget* first = touchable(scene, "a", Vec2(100, 100), Size(200, 100));
  // Spans x from 400 to 600, clear of the first widget's edge at 300, so (450, 150) hits this one
  // only.
  Widget* second = touchable(scene, "b", Vec2(400, 100), Size(200, 100));

  began(kInside);
  ended(kInside);
  EXPECT_EQ(trace, (Trace{"a began", "focus none -> a", "a ended", "a click"}));
  EXPECT_EQ(Widget::getCurrentFocusedWidget(), first);
  EXPECT_TRUE(first->isFocused());

  trace.clear();
  began(kInside);
  ended(kInside);
  EXPECT_EQ(trace, (Trace{"a began", "a ended", "a click"})) << "no event for the focused widget";

  trace.clear();
  began(Vec2(450, 150));
  ended(Vec2(450, 150));
  EXPECT_EQ(trace, (Trace{"b began", "focus a -> b", "b ended", "b click"}));
  EXPECT_FALSE(first->isFocused());
  EXPECT_TRUE(second->isFocused());

  second->removeFromParent();
  // The focus is read after a frame has run, because the expectation concerns a destroyed widget,
  // not just a removed one. The pointer second is not used past this point.
  director->mainLoop(0.016f);
  EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr) << "a destroyed widget gives the focus up";
  // The callback captures the fixture and writes to its trace, so it must not stay registered
  // after the test.
  director->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
}  // namespace uitest
