// The scroll view with a hand-stepped clock: drags, the take-over from child
// widgets, inertia, bouncing, animated and immediate moves, stops, and the
// events each of them reports; and its scroll bars.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"

namespace uitest {
namespace {

using engine::ui::ScrollView;
using engine::ui::ScrollViewBar;
using Event = ScrollView::EventType;

// Indexes the table with the enum's numeric value, so the names must stand in the order of
// ScrollView::EventType. An enumerator added or moved there needs the same change here, and a
// value of 13 or more would read past the table.
const char* eventName(Event event) {
  static const char* const kNames[] = {"toTop",        "toBottom",     "toLeft",     "toRight",
                                       "scrolling",    "bounceTop",    "bounceBottom", "bounceLeft",
                                       "bounceRight",  "moved",        "began",      "ended",
                                       "autoEnded"};
  return kNames[static_cast<int>(event)];
}

class ScrollViewTest : public ScrollingTest {
 protected:
  // A vertical view at (100, 100) with an inner container of the given height.
  ScrollView* view(const Size& size, float innerHeight, ScrollView::Direction direction = ScrollView::Direction::VERTICAL) {
    ScrollView* made = ScrollView::create();
    made->setDirection(direction);
    made->setContentSize(size);
    made->setInnerContainerSize(Size(size.width, innerHeight));
    made->setPosition(Vec2(100, 100));
    // Registered after the size and position calls, so nothing they report is recorded. The
    // listener writes to the fixture, so a clone that takes it along reports into the same list.
    made->addEventListener([this](engine::Ref*, Event event) { events.push_back(eventName(event)); });
    scene->addChild(made);
    return made;
  }

  // Touch steps 10 ms apart.
  void pressAt(const Vec2& p) { began(p); }
  // The clock moves before the touch is sent, so each step carries its own 10 ms. A step of 10
  // points then means 1000 points a second.
  void dragTo(const Vec2& p) {
    now += 10;
    moved(p);
  }
  void releaseAt(const Vec2& p) {
    now += 10;
    ended(p);
  }

  Trace events;
};

TEST_F(ScrollViewTest, TheInnerContainerCoversTheViewAndStartsWithItsTopShown) {
  ScrollView* scrollView = view(Size(200, 100), 50);
  EXPECT_EQ(scrollView->getInnerContainerSize(), Size(200, 100)) << "enlarged to the view";
  scrollView->setInnerContainerSize(Size(200, 300));
  EXPECT_EQ(scrollView->getInnerContainerPosition(), Vec2(0, -200));
  // The top edge stays in place: 150 - 300 = -150, where the lower view gave 100 - 300 = -200.
  scrollView->setContentSize(Size(200, 150));
  EXPECT_EQ(scrollView->getInnerContainerPosition(), Vec2(0, -150));
  EXPECT_EQ(scrollView->getDescription(), "ScrollView");

  events.clear();
  scrollView->setInnerContainerPosition(Vec2(0, -150));
  EXPECT_TRUE(events.empty()) << "no move, no event";

  // Children go to the inner container.
  Widget* child = Widget::create();
  scrollView->addChild(child, 0, 42);
  EXPECT_EQ(child->getParent(), scrollView->getInnerContainer());
  EXPECT_EQ(scrollView->getChildByTag(42), child);
  EXPECT_EQ(scrollView->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, JumpsAndPercentsReachTheirDestinations) {
  ScrollView* scrollView = view(Size(100, 100), 300);
  // The content has 300 - 100 = 200 points of travel, so y = -200 + 2 × percent: 50 gives -100. No
  // case repeats the position before it, so every jump has to move the content.
  const struct {
    float percent;
    float y;
  } cases[] = {{50, -100}, {0, -200}, {100, 0}};
  for (const auto& c : cases) {
    scrollView->jumpToPercentVertical(c.percent);
    EXPECT_FLOAT_EQ(scrollView->getInnerContainerPosition().y, c.y) << c.percent;
    EXPECT_NEAR(scrollView->getScrolledPercentVertical(), c.percent, 1e-3f);
  }
  scrollView->jumpToTop();
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -200.0f, 0.01f);
  scrollView->jumpToBottom();
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, 0.0f, 0.01f);
  scrollView->jumpToTopLeft();
  EXPECT_FLOAT_EQ(scrollView->getInnerContainerPosition().y, 0.0f) << "corners need both directions";
}

TEST_F(ScrollViewTest, AnEasedAnimationEndsExactlyAtItsDestinationAfterAbout96PercentOfItsTime) {
  ScrollView* scrollView = view(Size(100, 100), 300);
  scrollView->scrollToPercentVertical(50, 1.0f, true);
  EXPECT_TRUE(events.empty()) << "nothing fires at the start";
  const float elapsed = animate(scrollView, 0.001f);
  EXPECT_GT(elapsed, 0.95f);
  EXPECT_LT(elapsed, 0.97f);
  EXPECT_EQ(scrollView->getInnerContainerPosition(), Vec2(0, -100));
  // Has to stop the test here: with fewer than two events, size() - 2 would wrap round to a huge
  // index.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "autoEnded") << "the end precedes the last move";
  EXPECT_EQ(events.back(), "moved");
}

TEST_F(ScrollViewTest, ADragMovesTheContentAtOnceAndStopsAtTheEdges) {
  ScrollView* scrollView = view(Size(200, 200), 300);  // spans (100, 100) to (300, 300); y starts at -100
  pressAt(Vec2(200, 150));
  dragTo(Vec2(200, 180));
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -70.0f, 0.01f);
  // The content has moved by 180 - 150 = 30 before the drag is announced, so "moved" comes ahead
  // of "began".
  EXPECT_EQ(events, (Trace{"moved", "began", "scrolling"}));

  // Steps with a point outside the view move nothing.
  events.clear();
  // The view's lower edge is at y = 100. The first step ends at 80 and the second starts there, so
  // both are dropped; their net 60 points down would otherwise have pushed the content to its top
  // edge.
  dragTo(Vec2(200, 80));
  dragTo(Vec2(200, 120));
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -70.0f, 0.01f);
  EXPECT_TRUE(events.empty());

  // Up by 130: cut where the content's bottom meets the view's.
  dragTo(Vec2(200, 250));
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, 0.0f, 0.01f);
  EXPECT_EQ(events, (Trace{"moved", "scrolling", "toBottom"}));
  events.clear();
  dragTo(Vec2(200, 260));
  EXPECT_TRUE(events.empty()) << "nothing left to move";

  // Down by 159: cut where the content's top meets the view's.
  dragTo(Vec2(200, 101));
  // 0 - 159 is cut at 200 - 300 = -100. The finger's last point, 101, is still just inside the
  // view.
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -100.0f, 0.01f);
  EXPECT_EQ(events, (Trace{"moved", "scrolling", "toTop"}));

  events.clear();
  scrollView->setInertiaScrollEnabled(false);
  releaseAt(Vec2(200, 101));
  EXPECT_EQ(events, (Trace{"ended"}));
  EXPECT_FALSE(scrollView->isScrolling());
  EXPECT_FALSE(scrollView->isAutoScrolling());
}

TEST_F(ScrollViewTest, AFlickAtAThousandPointsASecondGlides700PointsInAbout376Seconds) {
  // The content starts at 400 - 4000 = -3600 and the drag brings it to -3540. A glide of 700 ends
  // near -2840, far from either edge, so nothing cuts it short.
  ScrollView* scrollView = view(Size(200, 400), 4000);
  scrollView->setScrollBarEnabled(false);
  pressAt(Vec2(200, 110));
  // Six steps and the release cover 10 points in 10 ms each, 70 points in 70 ms together, hence
  // the 1000 points a second.
  for (int step = 1; step <= 6; ++step) dragTo(Vec2(200, 110.0f + 10.0f * static_cast<float>(step)));
  // The release step counts for the speed but does not move the content.
  const float released = scrollView->getInnerContainerPosition().y;
  releaseAt(Vec2(200, 180));
  ASSERT_TRUE(scrollView->isAutoScrolling());
  events.clear();
  const float elapsed = animate(scrollView, 0.001f);
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, released + 700.0f, 0.5f);
  // The eased end comes within 2^-23 of the whole 3.76 s at about 96 % of it.
  EXPECT_NEAR(elapsed, std::sqrt(std::sqrt(200.0f)) * 0.959f, 0.02f);
  EXPECT_EQ(events[events.size() - 2], "autoEnded");
}

TEST_F(ScrollViewTest, SlowOrInstantReleasesStartNoInertia) {
  ScrollView* scrollView = view(Size(200, 400), 4000);
  pressAt(Vec2(200, 110));
  dragTo(Vec2(200, 150));
  // releaseAt() adds another 10 ms, so with the first step the touch spans 620 ms, although it did
  // move 40 points.
  now += 600;
  releaseAt(Vec2(200, 150));
  EXPECT_FALSE(scrollView->isAutoScrolling()) << "steps spanning 0.5 s or more";

  pressAt(Vec2(200, 110));
  // Sent directly, because dragTo() would advance the clock. Forty points in 0 ms have no finite
  // speed to glide at.
  moved(Vec2(200, 150));  // no time passes
  ended(Vec2(200, 150));
  EXPECT_FALSE(scrollView->isAutoScrolling()) << "steps spanning no time";
}

TEST_F(ScrollViewTest, WithBouncingTheOvershootMovesAtHalfSpeedAndSpringsBack) {
  ScrollView* scrollView = view(Size(200, 200), 600);
  scrollView->setBounceEnabled(true);
  pressAt(Vec2(200, 250));
  // The content starts at 200 - 600 = -400, exactly at its top edge. This step counts in full, as
  // there is no overshoot when it begins; the next 20 points move it by only 10.
  dragTo(Vec2(200, 230));  // pulls the top edge down by 20
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -420.0f, 0.01f);
  EXPECT_EQ(events, (Trace{"bounceTop", "moved", "began", "scrolling", "toTop"}));
  events.clear();
  dragTo(Vec2(200, 210));  // beyond the edge: half speed
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -430.0f, 0.01f);
  releaseAt(Vec2(200, 210));
  EXPECT_TRUE(scrollView->isAutoScrolling());
  EXPECT_EQ(events.back(), "ended");
  events.clear();
  const float elapsed = animate(scrollView, 0.001f);
  EXPECT_NEAR(elapsed, 0.959f, 0.01f) << "one second, eased";
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, -400.0f, 0.01f);
  EXPECT_EQ(events.front(), "bounceTop");
}

TEST_F(ScrollViewTest, ATouchOnAChildTakesOverOnlyAfterTravellingAlongTheDirection) {
  ScrollView* scrollView = view(Size(200, 200), 600);
  // The inner container starts at y = -400, so a child at 400 with the view's size lies exactly
  // over the view and receives the press.
  Widget* button = touchable(scrollView, "button", Vec2(0, 400), Size(200, 200));  // fills the view
  const float start = scrollView->getInnerContainerPosition().y;
  began(Vec2(200, 150));
  EXPECT_TRUE(button->isHighlighted());
  now += 10;
  moved(Vec2(240, 150));  // sideways: does not count
  now += 10;
  moved(Vec2(240, 156));  // 6 points up: below 7/160 inch at 160 dpi
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, start, 0.01f);
  now += 10;
  // The distance counts from the press at y = 150, and the limit here is 7 points. Crossing it
  // hands the touch to the view, but only the latest step, 158 - 156 = 2, moves the content; the 6
  // points before it are not made up.
  moved(Vec2(240, 158));  // 8 points
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, start + 2.0f, 0.01f);
  now += 10;
  ended(Vec2(240, 158));
  EXPECT_EQ(trace.back(), "button cancelled");
}

TEST_F(ScrollViewTest, AScreenWithoutADensityStillTakesOver) {
  // A distance in inches cannot be had by dividing by 0 dots per inch. The source is set on the
  // class, not on one view.
  ScrollView::setDpiSource([] { return 0; });
  ScrollView* scrollView = view(Size(200, 200), 600);
  touchable(scrollView, "button", Vec2(0, 400), Size(200, 200));
  const float start = scrollView->getInnerContainerPosition().y;
  began(Vec2(200, 150));
  now += 10;
  moved(Vec2(200, 170));
  EXPECT_NEAR(scrollView->getInnerContainerPosition().y, start + 20.0f, 0.01f);
  ended(Vec2(200, 170));
}

TEST_F(ScrollViewTest, StopsAndJumpsEndWhatRuns) {
  ScrollView* scrollView = view(Size(100, 100), 300);
  scrollView->scrollToBottom(1.0f, false);
  scrollView->update(0.1f);
  events.clear();
  scrollView->jumpToTop();
  EXPECT_FALSE(scrollView->isAutoScrolling());
  EXPECT_EQ(events, (Trace{"moved"})) << "a jump ends an animation silently";

  scrollView->scrollToBottom(1.0f, false);
  events.clear();
  // Unlike the jump, a removal reports the end. No update() has run since the start, so an
  // animation counts as running from the call that starts it.
  scrollView->removeFromParent();
  EXPECT_EQ(events, (Trace{"autoEnded"})) << "leaving the scene stops the animation";

  scene->addChild(scrollView);
  pressAt(Vec2(150, 150));
  dragTo(Vec2(150, 170));
  events.clear();
  // No touch end is sent, so this "ended" comes from the removal alone.
  scrollView->removeFromParent();
  EXPECT_EQ(events, (Trace{"ended"})) << "leaving the scene ends the drag";
}

TEST_F(ScrollViewTest, AViewWithoutDirectionIgnoresChildTouchesButHasBothBars) {
  ScrollView* scrollView = view(Size(200, 200), 600, ScrollView::Direction::NONE);
  EXPECT_NE(scrollView->getVerticalScrollBar(), nullptr);
  EXPECT_NE(scrollView->getHorizontalScrollBar(), nullptr);
  Widget* button = touchable(scrollView, "button", Vec2(0, 400), Size(200, 200));
  began(Vec2(200, 150));
  // Forty points upwards would be enough for a vertical view to take over. Here the button keeps
  // the touch and gets its click, as the release is still on it.
  moved(Vec2(200, 190));
  EXPECT_TRUE(button->isHighlighted());
  ended(Vec2(200, 190));
  EXPECT_EQ(trace.back(), "button click");

  scrollView->setDirection(ScrollView::Direction::VERTICAL);
  EXPECT_NE(scrollView->getVerticalScrollBar(), nullptr);
  EXPECT_EQ(scrollView->getHorizontalScrollBar(), nullptr);
  scrollView->setScrollBarEnabled(false);
  EXPECT_EQ(scrollView->getVerticalScrollBar(), nullptr);
}

TEST_F(ScrollViewTest, TheBarShowsTheVisibleShareAndShrinksWithAnOvershoot) {
  ScrollView* scrollView = view(Size(100, 300), 900);
  scrollView->setBounceEnabled(true);
  ScrollViewBar* bar = scrollView->getVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ScrollViewBar::create(scrollView, ScrollView::Direction::VERTICAL)->getDisplayedOpacity(), 0)
      << "a new bar is hidden until the content moves";
  scrollView->jumpToTop();
  scrollView->jumpToBottom();
  // The track is the view's height less 20 at either end, 300 - 40 = 260. A third of the content
  // is visible, so the bar is about 86.7 long.
  EXPECT_NEAR(bar->getLength(), 260.0f * 300.0f / 900.0f, 0.01f);
  EXPECT_NEAR(bar->getPositionY(), 20.0f, 0.01f) << "bottom shown: bottom of the track";
  EXPECT_NEAR(bar->getPositionX(), 80.0f, 0.01f);
  scrollView->jumpToTop();
  EXPECT_NEAR(bar->getPositionY(), 300.0f - 20.0f - bar->getLength(), 0.01f);

  scrollView->setInnerContainerPosition(Vec2(0, -610));  // the top edge pulled 10 below the view's
  scrollView->moveInnerContainer(Vec2::ZERO, false);
  // The top edge rests at 300 - 900 = -600, so the overshoot is 10. It enters the divisor as 200,
  // twenty times its size: 900 + 200 = 1100, and the bar shrinks from about 86.7 to 70.9.
  EXPECT_NEAR(bar->getLength(), 260.0f * 300.0f / 1100.0f, 0.01f);

  // The corner is the lower right one: x counts leftwards from the right edge, 100 - 5 = 95, and y
  // upwards from the bottom.
  bar->setPositionFromCorner(Vec2(5, 30));
  EXPECT_EQ(bar->getPositionFromCorner(), Vec2(5, 30));
  scrollView->jumpToBottom();
  EXPECT_NEAR(bar->getPositionX(), 95.0f, 0.01f);
  EXPECT_NEAR(bar->getPositionY(), 30.0f, 0.01f);
}

TEST_F(ScrollViewTest, TheBarFadesAfterTheLastMoveUnlessAFingerIsDown) {
  ScrollView* scrollView = view(Size(100, 300), 900);
  ScrollViewBar* bar = scrollView->getVerticalScrollBar();
  scrollView->jumpToBottom();
  EXPECT_EQ(bar->getDisplayedOpacity(), 102);
  // The bar fades evenly over 0.2 s, so half of that time leaves 102 / 2 = 51.
  bar->update(0.1f);
  EXPECT_EQ(bar->getDisplayedOpacity(), 51);
  bar->update(0.1f);
  EXPECT_EQ(bar->getDisplayedOpacity(), 0);

  bar->setOpacity(200);
  EXPECT_EQ(bar->getDisplayedOpacity(), 0) << "shown at the next move";
  pressAt(Vec2(150, 150));
  scrollView->jumpToTop();
  // Longer than the whole 0.2 s fade, so a bar that was not held would be gone. The countdown
  // starts only at the release, after which 0.1 s leaves 200 / 2 = 100.
  bar->update(0.5f);
  EXPECT_EQ(bar->getDisplayedOpacity(), 200) << "held while the finger is down";
  releaseAt(Vec2(150, 150));
  bar->update(0.1f);
  EXPECT_EQ(bar->getDisplayedOpacity(), 100);
}

TEST_F(ScrollViewTest, AClonedViewKeepsItsDirectionContentBarsAndCallback) {
  ScrollView* model = view(Size(200, 100), 400, ScrollView::Direction::BOTH);
  // Gives the content 500 - 200 = 300 points of sideways travel, without which jumpToRight() on
  // the copy would have nowhere to go.
  model->setInnerContainerSize(Size(500, 400));
  model->setBounceEnabled(true);
  model->setScrollBarWidth(8);
  model->setScrollBarColor(engine::Color3B(1, 2, 3));
  model->setScrollBarAutoHideTime(0.7f);
  model->setScrollBarPositionFromCorner(Vec2(4, 9));
  model->addChild(Widget::create());
  EXPECT_EQ(model->getScrollBarColor(), engine::Color3B(1, 2, 3));

  auto* copy = dynamic_cast<ScrollView*>(model->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getDirection(), ScrollView::Direction::BOTH);
  EXPECT_EQ(copy->getInnerContainerSize(), Size(500, 400));
  EXPECT_TRUE(copy->isBounceEnabled());
  EXPECT_NEAR(copy->getScrollBarWidth(), 8.0f, 1e-4f);
  EXPECT_EQ(copy->getScrollBarColor(), engine::Color3B(1, 2, 3));
  EXPECT_FLOAT_EQ(copy->getScrollBarAutoHideTime(), 0.7f);
  EXPECT_EQ(copy->getScrollBarPositionFromCornerForHorizontal(), Vec2(4, 9));
  EXPECT_EQ(copy->getChildrenCount(), 1u);
  events.clear();
  // The copy is not in the scene, yet it moves and reports. After the clear() above, the entries
  // in the list can only be its own.
  copy->jumpToRight();
  EXPECT_FALSE(events.empty()) << "the callback came along";
  EXPECT_NEAR(copy->getScrolledPercentHorizontal(), 100.0f, 1e-3f);
}

}  // namespace
}  // namespace uitest
