// The page view: pages as large as the view, snapping after slow drags,
// one-page turns after flicks, turn events once the movement ends, clones
// that report their own turns, and the indicator's dots.
#include "UiFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/PageView.h"
#include "engine/ui/PageViewIndicator.h"

namespace uitest {
namespace {

using engine::ui::PageView;

// The fixture builds a view of three pages and drives it with timed touches. Whether a drag counts
// as slow or as a flick depends only on the step length and the clock, and each reported turn
// lands in a trace.
class PageViewTest : public ScrollingTest {
 protected:
  // Three pages in a view of 200 × 100 at (100, 100).
  PageView* pages(bool indicator = false) {
    PageView* view = PageView::create();
    view->setContentSize(Size(200, 100));
    view->setPosition(Vec2(100, 100));
    // The indicator must be on before the pages are added, as its dots are made when pages change.
    if (indicator) view->setIndicatorEnabled(true);
    for (int i = 0; i < 3; ++i) {
      Widget* page = Widget::create();
      page->setName("p" + std::to_string(i));
      // The pages get no size here, since the view is expected to stretch each one to its own.
      page->ignoreContentAdaptWithSize(false);
      view->addPage(page);
    }
    // The index is read from the sender and not from the view built here. A clone that carries
    // this listener thus reports its own page.
    view->addEventListener([this](engine::Ref* sender, PageView::EventType) {
      turns.push_back(std::to_string(static_cast<PageView*>(sender)->getCurrentPageIndex()));
    });
    scene->addChild(view);
    // Laying out at once gives the pages their places, so a test can touch the view without
    // running a frame first.
    view->forceDoLayout();
    return view;
  }

  // A horizontal drag from x = 250 in steps of dx, each dtMs apart, then a release one step further.
  void drag(float dx, int steps, int dtMs) {
    // The press is inside the view, which covers x 100 to 300. The longest drag used, 12 steps of
    // -10, is released at 120 and so stays inside as well.
    float x = 250.0f;
    began(Vec2(x, 150));
    for (int i = 0; i < steps; ++i) {
      x += dx;
      now += dtMs;
      moved(Vec2(x, 150));
    }
    now += dtMs;
    ended(Vec2(x + dx, 150));
  }

  // One entry per turn event, holding the page index at that moment; an empty trace means that no
  // turn was reported.
  Trace turns;
};

TEST_F(PageViewTest, PagesTakeTheViewsSizeAndSitSideBySide) {
  PageView* view = pages();
  EXPECT_EQ(view->getDescription(), "PageView");
  EXPECT_EQ(view->getDirection(), PageView::Direction::HORIZONTAL);
  EXPECT_EQ(view->getItem(1)->getContentSize(), Size(200, 100));
  EXPECT_EQ(view->getInnerContainerSize(), Size(600, 100));
  view->setCurrentPageIndex(2);
  // Page 2 is in view when the container has moved left by two page widths, 2 × 200.
  EXPECT_NEAR(view->getInnerContainerPosition().x, -400.0f, 0.01f);
  EXPECT_EQ(view->getCurrentPageIndex(), 2);
  // A view without pages has no current page and answers -1.
  EXPECT_EQ(PageView::create()->getCurrentPageIndex(), -1);
}

TEST_F(PageViewTest, ASlowDragPastHalfAPageTurnsItAndReportsTheTurnWhenTheSnapEnds) {
  PageView* view = pages();
  drag(-10, 12, 100);  // 120 points in 1.2 s: slow
  ASSERT_TRUE(view->isAutoScrolling());
  EXPECT_TRUE(turns.empty()) << "not while moving";
  const float elapsed = animate(view);
  EXPECT_NEAR(elapsed, 0.75f, 0.02f) << "the stop epsilon 0.001 ends the eased snap early";
  EXPECT_NEAR(view->getInnerContainerPosition().x, -200.0f, 0.01f);
  EXPECT_EQ(turns, (Trace{"1"}));

  turns.clear();
  // Even with the release step this stays under the 100 points of half a page. The view snaps back
  // to page 1, and since the index ends where it began, no event is sent.
  drag(-10, 6, 100);  // 60 points: less than half a page
  animate(view);
  EXPECT_NEAR(view->getInnerContainerPosition().x, -200.0f, 0.01f);
  EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, AFlickTurnsExactlyOnePageAndTheLastPageSnapsBack) {
  PageView* view = pages();
  // This distance alone would snap back, as it is well under half a page, so it is the speed that
  // turns the page.
  drag(-10, 3, 10);  // 1000 points a second after 30 points
  animate(view);
  EXPECT_NEAR(view->getInnerContainerPosition().x, -200.0f, 0.01f);
  EXPECT_EQ(turns, (Trace{"1"}));

  // Less than half a page to the left, then a fast flick right: back to the press's page.
  turns.clear();
  // The container goes from -200 to -260 and then part of the way back. The next page position in
  // the direction of the flick is page 1 itself, not page 0, so the index does not change and
  // nothing is reported.
  float x = 250.0f;
  began(Vec2(x, 150));
  for (int i = 0; i < 6; ++i) {
    now += 100;
    moved(Vec2(x -= 10.0f, 150));
  }
  for (int i = 0; i < 4; ++i) {
    now += 10;
    moved(Vec2(x += 10.0f, 150));
  }
  now += 10;
  ended(Vec2(x + 10.0f, 150));
  animate(view);
  EXPECT_NEAR(view->getInnerContainerPosition().x, -200.0f, 0.01f);
  EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, AFlickPastTheLastPageSnapsBackWithoutATurn) {
  PageView* view = pages();
  // Setting the page in code reports no turn, as the empty trace at the end also confirms.
  view->setCurrentPageIndex(2);
  // There is no page 3 to turn to, so the flick ends where it began, at -400.
  drag(-10, 3, 10);
  animate(view);
  EXPECT_NEAR(view->getInnerContainerPosition().x, -400.0f, 0.01f);
  EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, ACloneReportsItsOwnTurns) {
  PageView* model = pages();
  auto* copy = dynamic_cast<PageView*>(model->clone());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->getItems().size(), 3u);
  // Model and copy share the same position, so the model leaves the scene to let the touches reach
  // the copy.
  model->removeFromParent();
  scene->addChild(copy);
  copy->forceDoLayout();
  drag(-10, 3, 10);
  animate(copy);
  EXPECT_EQ(turns, (Trace{"1"}));
  EXPECT_NE(model->getCurrentPageIndex(), 1) << "the model did not turn";
}

TEST_F(PageViewTest, TheIndicatorShowsADotPerPageWithTheCurrentOneMarked) {
  PageView* view = pages(true);
  auto* indicator = view->getIndicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->getPosition(), Vec2(100, 10));
  ASSERT_EQ(indicator->getIndexNodes().size(), 3u);
  // The dots are spread evenly around the indicator's own origin, 55 apart, so three of them lie
  // at -55, 0 and 55.
  const float xs[] = {-55, 0, 55};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(indicator->getIndexNodes()[i]->getPosition(), Vec2(xs[i], 16)) << i;
    EXPECT_EQ(indicator->getIndexNodes()[i]->getOpacity(), 76);
  }
  EXPECT_EQ(view->getIndicatorSelectedIndexColor(), engine::Color3B(100, 100, 255));
  view->setCurrentPageIndex(1);
  // The dot of the current page is hidden and the marker node takes its place, so the two never
  // overlap. The dot of page 0, left behind, has to be visible again.
  EXPECT_FALSE(indicator->getIndexNodes()[1]->isVisible());
  EXPECT_TRUE(indicator->getIndexNodes()[0]->isVisible());
  EXPECT_EQ(indicator->getCurrentIndexNode()->getPosition(), Vec2(0, 16));

  view->removePageAtIndex(2);
  EXPECT_EQ(indicator->getIndexNodes().size(), 2u);
  // Switching off drops the indicator, so the test asks the view for it again from here on and no
  // longer uses the earlier pointer.
  view->setIndicatorEnabled(false);
  EXPECT_EQ(view->getIndicator(), nullptr);
  view->setIndicatorEnabled(true);
  EXPECT_TRUE(view->getIndicator()->getIndexNodes().empty()) << "no dots until the pages change";
}

}  // namespace
}  // namespace uitest
