/*
 * Checks the state of a fresh action and two actions that work on something else: one that scales
 * the time of an inner action, and one that moves a layer so that another node stays in view.
 * Nodes run their actions through the manager, `frames` advances the time, and the recorded trace
 * or the layer's position shows the result.
 */
#include "ActionsFixture.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Follow.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Speed.h"

namespace actionstest {
namespace {

using engine::Follow;
using engine::Node;
using engine::Rect;
using engine::Speed;
using engine::Vec2;

TEST_F(ActionsTest, AFreshActionHasNoTagNoFlagsAndKeepsItsOriginalTargetAfterStop) {
  auto* action = engine::DelayTime::create(1.0f);
  EXPECT_EQ(action->getTag(), -1);
  EXPECT_EQ(action->getFlags(), 0u);
  EXPECT_EQ(action->description(), "<Action | Tag = -1");
  Node* node = runningNode();
  // Started by hand, without a manager, so that `stop` alone accounts for the cleared target.
  action->startWithTarget(node);
  action->stop();
  EXPECT_EQ(action->getTarget(), nullptr);
  EXPECT_EQ(action->getOriginalTarget(), node);
}

TEST_F(ActionsTest, SpeedScalesTheDeltaItHandsOn) {
  Node* node = runningNode();
  auto* inner = RecordingInterval::create("a", 1.0f, &trace);
  auto* fast = Speed::create(inner, 2.0f);
  node->runAction(fast);
  frames(3, 0.25f);
  // Each frame of 0.25 reaches the inner action as 0.5. The first step reports 0 whatever its
  // delta, so the one-second action needs three frames and not two.
  EXPECT_EQ(trace, (Trace{"a.start", "a 0", "a 0.5", "a 1", "a.stop"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);

  trace.clear();
  // At speed 0 the inner action gets no time at all: ten frames of a whole second leave it at 0.
  auto* halted = Speed::create(RecordingInterval::create("b", 1.0f, &trace), 0.0f);
  node->runAction(halted);
  frames(10, 1.0f);
  EXPECT_FALSE(halted->isDone());
  EXPECT_EQ(trace.back(), "b 0");

  EXPECT_EQ(Speed::create(nullptr, 1.0f), nullptr);
  EXPECT_EQ(fast->clone()->getSpeed(), 2.0f);
  EXPECT_NE(fast->reverse(), nullptr);
  // A reversed Speed needs a reversed inner action. MoveTo has none, so the result is null and
  // callers have to check it.
  EXPECT_EQ(Speed::create(engine::MoveTo::create(1.0f, Vec2()), 1.0f)->reverse(), nullptr);
  halted->setInnerAction(nullptr);  // nothing left to run: done
  EXPECT_TRUE(halted->isDone());
  EXPECT_EQ(halted->clone(), nullptr);
}

class FollowTest : public ActionsTest {
 protected:
  // A layer following a node; the window is 1280 × 800.
  Vec2 followAt(const Vec2& followedPosition, const Rect& world) {
    Node* layer = runningNode();
    Node* hero = runningNode();
    hero->setPosition(followedPosition);
    // An odd starting place, so that (7, 7) afterwards proves the layer was not moved.
    layer->setPosition(7.0f, 7.0f);
    layer->runAction(Follow::create(hero, world));
    frames(1, 0.1f);
    return layer->getPosition();
  }
};

TEST_F(FollowTest, WithoutBoundaryTheFollowedNodeStaysInTheMiddle) {
  // The layer goes to the window's middle minus the hero's position: 640 - 100 = 540 and 400 - 50
  // = 350.
  EXPECT_EQ(followAt(Vec2(100.0f, 50.0f), Rect::ZERO), Vec2(540.0f, 350.0f));

  Node* layer = runningNode();
  Node* hero = runningNode();
  // The clone is what runs, which shows that it carries the offset: with the hero at the origin,
  // 640 + 10 = 650 and 400 - 20 = 380.
  layer->runAction(Follow::createWithOffset(hero, 10.0f, -20.0f, Rect::ZERO)->clone());
  frames(1, 0.1f);
  EXPECT_EQ(layer->getPosition(), Vec2(650.0f, 380.0f));
  EXPECT_EQ(Follow::create(nullptr, Rect::ZERO), nullptr);
}

TEST_F(FollowTest, AWorldRectangleClampsThePosition) {
  // The layer may move between window minus world and 0: -1720 to 0 across, -1200 to 0 up and
  // down. A hero at 2900 asks for 640 - 2900 = -2260 and gets -1720; one at 1500 gets its -860
  // unchanged. A world 1000 wide is centred at (1280 - 1000) / 2 = 140.
  const Rect world(0.0f, 0.0f, 3000.0f, 2000.0f);
  EXPECT_EQ(followAt(Vec2(100.0f, 100.0f), world), Vec2(0.0f, 0.0f));  // at the lower left corner
  EXPECT_EQ(followAt(Vec2(2900.0f, 1900.0f), world), Vec2(-1720.0f, -1200.0f));
  EXPECT_EQ(followAt(Vec2(1500.0f, 1000.0f), world), Vec2(-860.0f, -600.0f));
  // Narrower than the window: centred across, still followed up and down.
  EXPECT_EQ(followAt(Vec2(1500.0f, 1000.0f), Rect(0.0f, 0.0f, 1000.0f, 2000.0f)), Vec2(140.0f, -600.0f));
  // Covered whole, or exactly the window: never moved.
  EXPECT_EQ(followAt(Vec2(1500.0f, 1000.0f), Rect(0.0f, 0.0f, 100.0f, 100.0f)), Vec2(7.0f, 7.0f));
  EXPECT_EQ(followAt(Vec2(1500.0f, 1000.0f), Rect(0.0f, 0.0f, 1280.0f, 800.0f)), Vec2(7.0f, 7.0f));
}

TEST_F(FollowTest, ItEndsWhenTheFollowedNodeStopsRunning) {
  Node* layer = runningNode();
  Node* hero = runningNode();
  layer->runAction(Follow::create(hero, Rect::ZERO));
  frames(1, 0.1f);
  EXPECT_EQ(layer->getNumberOfRunningActions(), 1);
  // The action notices at its next step, hence one more frame before the count is read.
  hero->onExit();
  frames(1, 0.1f);
  EXPECT_EQ(layer->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace actionstest
