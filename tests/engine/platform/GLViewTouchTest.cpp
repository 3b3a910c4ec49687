/*
 * Feeds touches with platform ids straight into GLView and checks the events that reach a
 * listener. An id is given a slot when its touch begins, the slot number is what listeners see as
 * the touch id, and ending or cancelling frees it. The fixture copies events into a list for the
 * tests to compare. Slots outlive a view, so they must be emptied while the view and director
 * still exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"

namespace {

using engine::GLView;
using engine::Touch;

// One dispatched touch event: its phase and, per touch, the slot id and view point.
struct Seen {
  std::string phase;
  std::vector<int> ids;
  std::vector<engine::Vec2> points;
};

class GLViewTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* director = engine::Director::getInstance();
    view = new GLView();
    director->setOpenGLView(view);
    // Leaves the director as the view's owner. TearDown therefore does not release the view, and
    // must finish with it before ending the director.
    view->release();
    // A 1600 x 800 design shown in a 1280 x 800 frame: scale 0.8, bars of 80 above and below.
    view->setFrameSize(1280.0f, 800.0f);
    view->setDesignResolutionSize(1600.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);

    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    auto record = [this](const char* phase) {
      return [this, phase](const std::vector<Touch*>& touches, engine::Event*) {
        Seen seen{phase, {}, {}};
        // Copies the numbers during dispatch, so what a test compares cannot change when the touch
        // later moves or its slot is reused.
        for (Touch* touch : touches) {
          seen.ids.push_back(touch->getId());
          seen.points.push_back(touch->getLocationInView());
        }
        events.push_back(seen);
      };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    listener->onTouchesCancelled = record("cancelled");
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  }

  void TearDown() override {
    // Touches still down are ended, so the process-wide slots start empty next time.
    std::vector<intptr_t> ids(200);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<intptr_t>(i);
    std::vector<float> zeros(ids.size(), 0.0f);
    // Covers ids 0 to 199, and those without a slot are skipped. A test that uses a larger id must
    // end that touch itself or widen this range.
    view->handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), zeros.data(), zeros.data());
    auto* director = engine::Director::getInstance();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // Places the touches at 0, 80 in the frame, the top left of the design area. The whole batch
  // goes in as one call.
  void begin(std::vector<intptr_t> ids) {
    std::vector<float> xs(ids.size(), 0.0f), ys(ids.size(), 80.0f);
    view->handleTouchesBegin(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
  }
  void end(std::vector<intptr_t> ids) {
    std::vector<float> xs(ids.size(), 0.0f), ys(ids.size(), 80.0f);
    view->handleTouchesEnd(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
  }

  GLView* view = nullptr;
  std::vector<Seen> events;
};

TEST_F(GLViewTouchTest, TouchesTakeTheLowestFreeSlotsAndCarryTheSlotAsTheirId) {
  // Slots go out in the order given, not by id: 7 gets 0, 3 gets 1 and 9 gets 2. Ending 3 frees
  // slot 1, which 42 then takes although slot 3 is free too.
  begin({7, 3, 9});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ids, (std::vector<int>{0, 1, 2}));

  end({3});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, "ended");
  EXPECT_EQ(events[1].ids, (std::vector<int>{1}));

  begin({42});
  EXPECT_EQ(events.back().ids, (std::vector<int>{1}));
  const auto live = view->getAllTouches();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[0]->getId(), 0);
  EXPECT_EQ(live[1]->getId(), 1);
  EXPECT_EQ(live[2]->getId(), 2);
}

TEST_F(GLViewTouchTest, FifteenSlotsAtMostAndUnknownOrRepeatedIdsAreSkipped) {
  std::vector<intptr_t> ids;
  // Sixteen ids, 100 to 115, for fifteen slots: the event carries the first fifteen and 115 is
  // left out.
  for (intptr_t id = 100; id < 116; ++id) ids.push_back(id);
  begin(ids);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ids.size(), 15u);
  EXPECT_EQ(view->getAllTouches().size(), 15u);

  // The sixteenth id never got a slot, and a live id does not begin again.
  end({115});
  begin({100});
  EXPECT_EQ(events.size(), 1u);

  end({104});
  // The first end freed slot 4, so this id is now unknown and makes no second event.
  end({104});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].ids, (std::vector<int>{4}));
}

TEST_F(GLViewTouchTest, PointsAreDesignPointsFromTheTopLeftOfTheDesignArea) {
  const intptr_t id = 5;
  float x = 0.0f, y = 80.0f;  // the top left corner of the design area in the frame
  view->handleTouchesBegin(1, &id, &x, &y);
  x = 640.0f;
  y = 400.0f;
  const float force = 0.5f, maxForce = 1.0f;
  // Force values are optional; the other test that moves a touch leaves them out. The point is 640
  // / 0.8 = 800 and (400 - 80) / 0.8 = 400.
  view->handleTouchesMove(1, &id, &x, &y, &force, &maxForce);
  x = 1280.0f;
  y = 720.0f;
  view->handleTouchesEnd(1, &id, &x, &y);

  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].points[0], engine::Vec2(0.0f, 0.0f));
  EXPECT_EQ(events[1].phase, "moved");
  EXPECT_EQ(events[1].points[0], engine::Vec2(800.0f, 400.0f));
  EXPECT_EQ(events[2].points[0], engine::Vec2(1600.0f, 800.0f));
  EXPECT_TRUE(view->getAllTouches().empty());
}

TEST_F(GLViewTouchTest, MovesAndCancelsOfUnknownIdsDispatchNothing) {
  const intptr_t id = 77;
  float x = 10.0f, y = 90.0f;
  view->handleTouchesMove(1, &id, &x, &y);
  view->handleTouchesCancel(1, &id, &x, &y);
  EXPECT_TRUE(events.empty());

  view->handleTouchesBegin(1, &id, &x, &y);
  // The same call that was ignored for an unknown id now dispatches, and it frees the slot just as
  // an end would.
  view->handleTouchesCancel(1, &id, &x, &y);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].phase, "cancelled");
  EXPECT_TRUE(view->getAllTouches().empty());
}

}  // namespace
