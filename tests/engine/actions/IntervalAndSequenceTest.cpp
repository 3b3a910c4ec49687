/*
 * Checks how interval actions turn elapsed time into a progress from 0 to 1, and how sequences and
 * spawns divide that progress among their members. Many tests use recording actions that write
 * each start, update and stop to the fixture's trace, so the order of events is compared as well
 * as the values. Others move or fade a node and check where it ends up. The first step after a
 * start counts as time zero, so a run takes one frame more than its duration divided by the delta.
 */
#include <cmath>

#include "ActionsFixture.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/ExtraAction.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/ReverseTime.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Spawn.h"

namespace actionstest {
namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Node;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

TEST_F(ActionsTest, AnIntervalGetsZeroFirstThenItsElapsedShareAndEndsOnExactlyOne) {
  struct Case {
    float duration;
    Trace updates;
    // Includes the frame that only starts the clock: 1 s in steps of 0.25 takes 1 + 4.
    int stepsToFinish;
  };
  // The last two rows are the edge cases. A zero duration goes straight to 1, and a negative one
  // gets a single 0, each ending after one step.
  const Case cases[] = {
      {1.0f, {"a 0", "a 0.25", "a 0.5", "a 0.75", "a 1"}, 5},
      {0.6f, {"a 0", "a 0.416667", "a 0.833333", "a 1"}, 4},  // the last delta overshoots
      {0.0f, {"a 1"}, 1},
      {-1.0f, {"a 0"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    trace.clear();
    Node* node = runningNode();
    auto* action = RecordingInterval::create("a", c.duration, &trace);
    node->runAction(action);
    // Drops the start that runAction recorded, so that only updates and the final stop are left.
    trace.clear();
    int steps = 0;
    // The limit of 10 keeps an action that doesn't end from hanging the test.
    while (node->getNumberOfRunningActions() > 0 && steps < 10) {
      frames(1, 0.25f);
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsToFinish);
    trace.pop_back();  // the stop
    EXPECT_EQ(trace, c.updates);
  }
}

// Three frames bring the action to its end, and then the same object is run again. Its elapsed
// time has to be reset, or the first update would be 1 and not 0.
TEST_F(ActionsTest, AnIntervalStartedAgainBeginsFromZero) {
  Node* node = runningNode();
  auto* action = RecordingInterval::create("a", 0.5f, &trace);
  node->runAction(action);
  frames(3, 0.25f);
  node->runAction(action);
  trace.clear();
  frames(1, 0.25f);
  EXPECT_EQ(trace, Trace{"a 0"});
  EXPECT_FALSE(action->isDone());
}

// The loop counter is also what the callback stores, which tells in which frame the call came.
TEST_F(ActionsTest, ACallbackAfterADelayRunsOnceInTheStepThatReachesTheEnd) {
  Node* node = runningNode();
  int calls = 0;
  int frameOfCall = -1;
  int frame = 0;
  node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                     ++calls;
                                     frameOfCall = frame;
                                   }),
                                   nullptr));
  // Frame 0 counts as time zero, and frames 1 to 4 add 4 * 0.125 = 0.5 s. The frames after that
  // show the callback isn't called again.
  for (frame = 0; frame < 8; ++frame) manager->update(0.125f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(frameOfCall, 4);  // the first frame only starts the clock
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ASequenceOfTwoInstantActionsRunsEachOnceInItsFirstStep) {
  Node* node = runningNode();
  node->runAction(Sequence::create(RecordingInstant::create("a", &trace), RecordingInstant::create("b", &trace),
                                   nullptr));
  // The second frame is there to show that nothing runs twice.
  frames(2, 0.1f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 1", "a.stop", "b.start", "b 1", "b.stop"}));
}

// A large step may cross from one member into the next. The first must still get its final 1 and
// its stop before the second starts.
TEST_F(ActionsTest, AStepPastTheFirstMemberEndsItAndStartsTheSecondInTheSameStep) {
  Node* node = runningNode();
  node->runAction(Sequence::create(RecordingInterval::create("a", 0.5f, &trace),
                                   RecordingInterval::create("b", 1.5f, &trace), nullptr));
  // Only the second frame advances time, to 1 s of 2, or t = 0.5. With the split at 0.25, b gets
  // (0.5 - 0.25) / 0.75 = 0.333333.
  frames(2, 1.0f);
  // The sequence lasts 2 s and splits at 1/4: one second in, b is a third through.
  EXPECT_EQ(trace, (Trace{"a.start", "a 0", "a 1", "a.stop", "b.start", "b 0.333333"}));
  trace.clear();
  frames(1, 1.0f);
  EXPECT_EQ(trace, (Trace{"b 1", "b.stop"}));
}

// Calls update directly, so the sequence jumps past its split at 0.5 without a having been
// started. It has to start, finish and stop a first, and then b gets (0.75 - 0.5) / 0.5 = 0.5.
TEST_F(ActionsTest, ASequenceSkippedOverInOneStepStillRunsTheFirstMembersEnd) {
  Node* node = runningNode();
  auto* sequence = Sequence::create(RecordingInterval::create("a", 1.0f, &trace),
                                    RecordingInterval::create("b", 1.0f, &trace), nullptr);
  sequence->startWithTarget(node);
  sequence->update(0.75f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 1", "a.stop", "b.start", "b 0.5"}));
}

// ReverseTime hands the sequence 1 - t, so it begins at its end and passes the split backwards.
// Going back, b has to be taken to 0 and stopped before a starts again, or b's effect would stay
// in place.
TEST_F(ActionsTest, ReversedTimeRewindsTheSecondMemberBeforeTheFirstRestarts) {
  Node* node = runningNode();
  auto* sequence = Sequence::create(RecordingInterval::create("a", 1.0f, &trace),
                                    RecordingInterval::create("b", 1.0f, &trace), nullptr);
  node->runAction(engine::ReverseTime::create(sequence));
  frames(1, 0.0f);
  // 1.5 s of 2 is t = 0.75, so the sequence gets 0.25. That is halfway through a, which covers the
  // first half.
  frames(1, 1.5f);
  frames(1, 0.5f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 1", "a.stop", "b.start", "b 1",  // t = 0: the end
                          "b 0", "b.stop", "a.start", "a 0.5",           // t = 3/4
                          "a 0", "a.stop"}));                            // t = 1
}

// Checks the ways to build a sequence by their total durations, 1, 2 and 4 s, which add up
// differently for each subset of members.
TEST_F(ActionsTest, SequenceFormsBuildLeftNestedPairs) {
  auto* a = DelayTime::create(1.0f);
  auto* b = DelayTime::create(2.0f);
  auto* c = DelayTime::create(4.0f);

  // A lone action is accepted and keeps its own duration.
  Sequence* single = Sequence::create(a, nullptr);
  ASSERT_NE(single, nullptr);
  EXPECT_FLOAT_EQ(single->getDuration(), 1.0f);
  // A null in first place leaves no members, so no sequence is made.
  EXPECT_EQ(Sequence::create(nullptr, a, nullptr), nullptr);
  EXPECT_FLOAT_EQ(Sequence::create(a, b, c, nullptr)->getDuration(), 7.0f);
  EXPECT_EQ(Sequence::create(a, b, nullptr, c, nullptr)->getDuration(), 3.0f);  // a null ends the list

  EXPECT_EQ(Sequence::create(engine::Vector<FiniteTimeAction*>()), nullptr);
  EXPECT_FLOAT_EQ(Sequence::create(engine::Vector<FiniteTimeAction*>{a})->getDuration(), 1.0f);
  EXPECT_FLOAT_EQ(Sequence::create(engine::Vector<FiniteTimeAction*>{a, b, c})->getDuration(), 7.0f);
  // In a vector a null doesn't end the list as it does among the arguments: the whole sequence is
  // refused.
  EXPECT_EQ(Sequence::create(engine::Vector<FiniteTimeAction*>{a, nullptr, c}), nullptr);
  EXPECT_EQ(Sequence::createWithTwoActions(a, nullptr), nullptr);
}

TEST_F(ActionsTest, ASequenceReversesMemberByMemberInTheOtherOrder) {
  Node* node = runningNode();
  node->setPosition(0.0f, 0.0f);
  auto* there = Sequence::create(engine::MoveBy::create(1.0f, Vec2(10.0f, 0.0f)),
                                 engine::MoveBy::create(1.0f, Vec2(0.0f, 20.0f)), nullptr);
  // The way out is right 10 then up 20, and the way back is down 20 then left 10, so the node
  // returns to its start.
  node->runAction(Sequence::create(there, there->reverse(), nullptr));
  // One frame starts the clock, and the other four cover the four moves of 1 s.
  frames(5, 1.0f);
  EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));
  EXPECT_EQ(there->clone()->getDuration(), 2.0f);

  // A member without a reverse leaves the whole sequence without one.
  auto* moveTo = Sequence::create(engine::MoveTo::create(1.0f, Vec2(1.0f, 1.0f)), DelayTime::create(1.0f), nullptr);
  EXPECT_EQ(moveTo->reverse(), nullptr);
}

// The 1 s move has to finish at its own pace inside a spawn of 3 s, and not be stretched to the
// longer duration.
TEST_F(ActionsTest, ASpawnPadsTheShorterActionToTheLongerOnesDuration) {
  Node* node = runningNode();
  node->setPosition(0.0f, 0.0f);
  node->setOpacity(255);
  Spawn* spawn = Spawn::create(engine::MoveBy::create(1.0f, Vec2(90.0f, 0.0f)), engine::FadeTo::create(3.0f, 0),
                               nullptr);
  ASSERT_NE(spawn, nullptr);
  EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
  node->runAction(spawn);
  frames(1, 0.0f);
  frames(1, 0.5f);
  // Half a second is half of the move, so 45 of 90.
  EXPECT_FLOAT_EQ(node->getPositionX(), 45.0f);
  frames(1, 0.5f);  // t = 1/3: the move is at its end
  EXPECT_FLOAT_EQ(node->getPositionX(), 90.0f);
  // One second is a third of the fade from 255 to 0, which leaves 255 * 2 / 3 = 170.
  EXPECT_EQ(node->getOpacity(), 170);
  frames(4, 0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 90.0f);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);

  Spawn* single = Spawn::create(DelayTime::create(2.0f), nullptr);
  ASSERT_NE(single, nullptr);
  EXPECT_FLOAT_EQ(single->getDuration(), 2.0f);
  EXPECT_EQ(Spawn::create(engine::Vector<FiniteTimeAction*>()), nullptr);
  EXPECT_EQ(Spawn::createWithTwoActions(nullptr, single), nullptr);
}

// Reversing turns the move plus its 2 s of padding around as one unit, so the padding comes first
// and the move fills the last second.
TEST_F(ActionsTest, ASpawnReversedRunsTheShorterActionAtTheEnd) {
  Node* node = runningNode();
  node->setPosition(0.0f, 0.0f);
  Spawn* spawn = Spawn::create(engine::MoveBy::create(1.0f, Vec2(90.0f, 0.0f)), DelayTime::create(3.0f), nullptr);
  node->runAction(spawn->reverse());
  frames(1, 0.0f);
  frames(4, 0.5f);  // two seconds in: the padding delay runs first
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  // The last second carries the reversed move, which ends at -90.
  frames(2, 0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), -90.0f);
}

// Neither class has an effect of its own, so duration and a result that isn't null are what there
// is to check.
TEST_F(ActionsTest, TheExtraActionAndTheDelayCopyThemselves) {
  auto* extra = engine::ExtraAction::create();
  EXPECT_EQ(extra->getDuration(), 0.0f);
  EXPECT_NE(extra->clone(), nullptr);
  EXPECT_NE(extra->reverse(), nullptr);
  auto* delay = DelayTime::create(0.75f);
  EXPECT_EQ(delay->clone()->getDuration(), 0.75f);
  EXPECT_EQ(delay->reverse()->getDuration(), 0.75f);
}

}  // namespace
}  // namespace actionstest
