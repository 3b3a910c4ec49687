/*
 * Checks actions that wrap another one: finite and endless repeats, reversed time and a redirected
 * target, together with a tween that reports its value to a callback. The repeat tests mostly
 * record the inner action's starts, updates and stops, because the order at a cycle boundary is
 * the delicate part. Others watch a node's position or count calls. Most begin with a frame that
 * only starts the clock, so that later deltas match the durations.
 */
#include "ActionsFixture.h"
#include "engine/2d/ActionFloat.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Repeat.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/ReverseTime.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/TargetedAction.h"

namespace actionstest {
namespace {

using engine::Node;
using engine::Repeat;
using engine::RepeatForever;
using engine::Vec2;

// The trace is cleared between frames, so each expectation covers one frame alone. The elapsed
// times are 0.25, 0.625, 0.75 and 1.5 s of 1.5.
TEST_F(ActionsTest, ARepeatRestartsItsActionAtEachBoundaryAndStopsItAtTheEnd) {
  Node* node = runningNode();
  auto* repeat = Repeat::create(RecordingInterval::create("a", 0.5f, &trace), 3);
  ASSERT_NE(repeat, nullptr);
  EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
  node->runAction(repeat);
  frames(1, 0.0f);
  frames(1, 0.25f);
  trace.clear();
  frames(1, 0.375f);  // t = 5/12 crosses 1/3: the local progress is t - 1/3 in whole-repeat units
  EXPECT_EQ(trace, (Trace{"a 1", "a.stop", "a.start", "a 0.0833333"}));
  trace.clear();
  frames(1, 0.125f);  // t = 1/2: fmod(3t, 1)
  EXPECT_EQ(trace, (Trace{"a 0.5"}));
  trace.clear();
  frames(1, 0.75f);  // t = 1: the last two boundaries in one frame
  // The update stops the action once more at the end, and so does the repeat's own stop.
  EXPECT_EQ(trace, (Trace{"a 1", "a.stop", "a.start", "a 1", "a.stop", "a.start", "a.stop", "a.stop"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The inner action is still started, given a single 0 and stopped. It doesn't get a 1, so its end
// state is not applied.
TEST_F(ActionsTest, ARepeatOfZeroTimesUpdatesItsActionOnceAndEnds) {
  Node* node = runningNode();
  auto* repeat = Repeat::create(RecordingInterval::create("a", 1.0f, &trace), 0);
  EXPECT_EQ(repeat->getDuration(), 0.0f);
  node->runAction(repeat);
  frames(2, 0.1f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 0", "a.stop"}));
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

// An instant action has no duration, so the repeat has none either, and its count can't be derived
// from elapsed time.
TEST_F(ActionsTest, ARepeatOfAnInstantActionPerformsItsCountAndEnds) {
  Node* node = runningNode();
  int calls = 0;
  node->runAction(Repeat::create(engine::CallFunc::create([&] { ++calls; }), 3));
  frames(3, 0.1f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);

  // Inside a sequence too, and only once.
  calls = 0;
  // The delay ends at 0.2 s, and the frames left after it would expose extra calls.
  node->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                           Repeat::create(engine::CallFunc::create([&] { ++calls; }), 2), nullptr));
  frames(5, 0.1f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The outer sequence holds a clone and a reverse, two separate repeats, so neither disturbs the
// other's state.
TEST_F(ActionsTest, ARepeatReversesAndClonesItsInnerAction) {
  Node* node = runningNode();
  node->setPosition(0.0f, 0.0f);
  auto* there = Repeat::create(engine::MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), 2);
  node->runAction(engine::Sequence::create(there->clone(), there->reverse(), nullptr));
  frames(1, 0.0f);
  // One second covers both moves of 10, which gives 20. The reverse then takes the same time to
  // return to 0.
  frames(2, 0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
  frames(2, 0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  // MoveTo has no reverse, so the repeat around it has none either.
  EXPECT_EQ(Repeat::create(engine::MoveTo::create(1.0f, Vec2()), 2)->reverse(), nullptr);
}

TEST_F(ActionsTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle) {
  struct Case {
    float overshoot;
    const char* carried;
  };
  const Case cases[] = {{0.1f, "a 0.2"}, {1.2f, "a 0.4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overshoot);
    Node* node = runningNode();
    node->runAction(RepeatForever::create(RecordingInterval::create("a", 0.5f, &trace)));
    frames(1, 0.0f);
    trace.clear();
    frames(1, 0.5f + c.overshoot);
    // The 0 is the restarted action's first update, and the carried time follows in the same
    // frame. Cycles skipped as a whole leave no updates.
    EXPECT_EQ(trace, (Trace{"a 1", "a.start", "a 0", c.carried}));
    // An endless repeat has to be stopped by hand, or it would go on into the next case.
    node->stopAllActions();
    trace.clear();
  }
}

TEST_F(ActionsTest, RepeatForeverNeverEndsAndItsStopLeavesTheInnerActionAlone) {
  Node* node = runningNode();
  auto* forever = RepeatForever::create(RecordingInterval::create("a", 0.0f, &trace));
  node->runAction(forever);
  frames(3, 0.1f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 1", "a 1", "a 1"}));  // no duration: never restarted
  EXPECT_FALSE(forever->isDone());
  forever->stop();
  // The last entry is still an update, so stopping the repeat sent no stop to the inner action.
  EXPECT_EQ(trace.back(), "a 1");
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(RepeatForever::create(engine::MoveTo::create(1.0f, Vec2()))->reverse(), nullptr);
  node->stopAllActions();
}

TEST_F(ActionsTest, ReverseTimePlaysAPrivateCopyBackwards) {
  Node* node = runningNode();
  node->setPosition(0.0f, 0.0f);
  auto* move = engine::MoveTo::create(1.0f, Vec2(100.0f, 0.0f));
  auto* backwards = engine::ReverseTime::create(move);
  node->runAction(backwards);
  // At time zero the copy is handed 1, which puts the node at the move's destination at once.
  frames(1, 0.0f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  EXPECT_EQ(move->getTarget(), nullptr);  // the action given was never run

  // Reaches the action that ReverseTime holds, so that the very same pointer can be passed in a
  // second time.
  struct ReusedReverse : engine::ReverseTime {
    bool setAgain() { return initWithAction(_other); }
  };
  auto* reused = new ReusedReverse();
  EXPECT_TRUE(reused->initWithAction(move));
  EXPECT_FALSE(reused->setAgain());  // logs: the action is the one it holds
  // The refused call leaves the earlier setup in place.
  EXPECT_FLOAT_EQ(reused->getDuration(), 1.0f);
  // Made with plain new and not through create, so the test has to release it itself.
  reused->release();
  EXPECT_EQ(engine::ReverseTime::create(nullptr), nullptr);
  EXPECT_NE(backwards->reverse(), nullptr);
  EXPECT_NE(backwards->clone(), nullptr);
}

// The action runs on one node and moves another. Its target stays the runner, while the forced
// target is the node that moves.
TEST_F(ActionsTest, ATargetedActionMovesItsForcedTargetAndKeepsItsOwn) {
  Node* runner = runningNode();
  Node* moved = runningNode();
  moved->setPosition(0.0f, 0.0f);
  auto* targeted = engine::TargetedAction::create(moved, engine::MoveBy::create(1.0f, Vec2(0.0f, 40.0f)));
  // Keeps the action alive after the runner has dropped it, so that its targets can still be read.
  targeted->retain();
  runner->runAction(targeted);
  frames(2, 1.0f);
  EXPECT_EQ(moved->getPosition(), Vec2(0.0f, 40.0f));
  EXPECT_EQ(runner->getNumberOfRunningActions(), 0);
  EXPECT_EQ(targeted->getTarget(), runner);
  EXPECT_EQ(targeted->reverse()->getForcedTarget(), moved);
  EXPECT_EQ(engine::TargetedAction::create(moved, engine::MoveTo::create(1.0f, Vec2()))->reverse(), nullptr);
  EXPECT_EQ(engine::TargetedAction::create(moved, nullptr), nullptr);
  targeted->release();
}

// Both tweens run on the same node and are called in the order they were added. The values
// therefore come in pairs, one pair a frame: 10 and 20, then 15 and 15, then 20 and 10.
TEST_F(ActionsTest, AFloatActionCallsBackFromItsStartToItsEnd) {
  Node* node = runningNode();
  std::vector<float> values;
  auto* tween = engine::ActionFloat::create(1.0f, 10.0f, 20.0f, [&](float value) { values.push_back(value); });
  node->runAction(tween);
  node->runAction(tween->reverse());
  // Without a callback the tween must still run to its end, which the final count confirms.
  node->runAction(engine::ActionFloat::create(1.0f, 0.0f, 1.0f, nullptr));
  frames(3, 0.5f);
  EXPECT_EQ(values, (std::vector<float>{10.0f, 20.0f, 15.0f, 15.0f, 20.0f, 10.0f}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace actionstest
