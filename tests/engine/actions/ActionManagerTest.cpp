/*
 * Checks how the action manager keeps, steps, pauses and removes the actions of many nodes. Each
 * node with actions has one entry, which holds the node, its actions in order of arrival and a
 * paused state; a frame visits the entries in the order they were made. Many tests remove or add
 * actions from a callback in the middle of such a pass, where positions shift and entries may
 * empty. Reference counts and nodes that report their destruction show when the manager lets go,
 * and the shared trace shows what was started, stepped and stopped.
 */
#include "ActionsFixture.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Scheduler.h"

namespace actionstest {
namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;

TEST_F(ActionsTest, AddedActionsStartAtOnceAndAreSteppedInOrderOfArrival) {
  Node* node = runningNode();
  node->runAction(RecordingInterval::create("a", 1.0f, &trace));
  node->runAction(RecordingInterval::create("b", 1.0f, &trace));
  // Starting belongs to `runAction`: both starts are recorded before a frame has passed.
  EXPECT_EQ(trace, (Trace{"a.start", "b.start"}));
  trace.clear();
  frames(2, 0.25f);
  EXPECT_EQ(trace, (Trace{"a 0", "b 0", "a 0.25", "b 0.25"}));
}

TEST_F(ActionsTest, AFinishedActionIsStoppedAndReleasedInTheFrameOfItsLastStep) {
  Node* node = runningNode();
  auto* action = RecordingInterval::create("a", 0.5f, &trace);
  // The test's own holds keep both objects alive to be asked about. Once `endOfFrame` has dropped
  // the pool's holds, a count of 1 at the end means that the manager kept nothing.
  action->retain();
  node->retain();
  node->runAction(action);
  endOfFrame();
  frames(3, 0.25f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 0", "a 0.5", "a 1", "a.stop"}));
  EXPECT_EQ(action->getReferenceCount(), 1u);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
  EXPECT_EQ(node->getReferenceCount(), 1u);
  action->release();
  node->release();
}

TEST_F(ActionsTest, ANodesEntryKeepsThePausedStateItWasCreatedWith) {
  Node* idle = Node::create();  // not running: its first action makes a paused entry
  auto* waiting = RecordingInterval::create("waiting", 1.0f, &trace);
  idle->runAction(waiting);
  // The paused argument counts only when the call creates the entry. Here the entry exists and is
  // paused, so asking for a running action does not wake it; the opposite request further down
  // does not pause the busy node.
  manager->addAction(RecordingInterval::create("asked running", 1.0f, &trace), idle, false);
  Node* busy = runningNode();
  busy->runAction(RecordingInterval::create("running", 1.0f, &trace));
  manager->addAction(RecordingInterval::create("asked paused", 1.0f, &trace), busy, true);
  trace.clear();

  frames(1, 0.1f);
  EXPECT_EQ(trace, (Trace{"running 0", "asked paused 0"}));
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(idle), 2);  // paused actions count too

  trace.clear();
  // Entering resumes the whole entry. Its two actions take their first step only now, at 0, while
  // those of the busy node are already at 0.1.
  idle->onEnter();
  frames(1, 0.1f);
  EXPECT_EQ(trace, (Trace{"waiting 0", "asked running 0", "running 0.1", "asked paused 0.1"}));
}

TEST_F(ActionsTest, PausingANodeWithoutActionsRecordsNothing) {
  Node* node = Node::create();
  manager->pauseTarget(node);
  // Had the pause been remembered for the node, this first action would wait and the trace would
  // end at its start.
  manager->addAction(RecordingInterval::create("a", 1.0f, &trace), node, false);
  frames(1, 0.1f);
  EXPECT_EQ(trace, (Trace{"a.start", "a 0"}));
}

TEST_F(ActionsTest, PauseAllAndResumeLeaveNodesThatWerePausedBeforePaused) {
  Node* first = runningNode();
  Node* pausedBefore = runningNode();
  Node* third = runningNode();
  for (Node* node : {first, pausedBefore, third}) node->runAction(DelayTime::create(10.0f));
  manager->pauseTarget(pausedBefore);

  // The result lists only the nodes this call has paused. Handing that list to `resumeTargets`
  // therefore leaves alone a node someone else had paused earlier.
  engine::Vector<Node*> paused = manager->pauseAllRunningActions();
  ASSERT_EQ(paused.size(), 2u);
  EXPECT_EQ(paused.at(0), first);
  EXPECT_EQ(paused.at(1), third);
  EXPECT_EQ(first->getReferenceCount(), 3u);  // the pool, the entry and the vector

  manager->resumeTargets(paused);
  auto* probe = RecordingInterval::create("probe", 1.0f, &trace);
  // The delays write no trace, so the probe alone can show whether the node runs. It joins the
  // paused entry and stays silent; with the three delays it makes four actions.
  pausedBefore->runAction(probe);
  trace.clear();
  frames(1, 0.1f);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(manager->getNumberOfRunningActions(), 4);
}

TEST_F(ActionsTest, TagsFindAndRemoveTheFirstOrEveryMatch) {
  Node* node = runningNode();
  auto* first = DelayTime::create(1.0f);
  auto* second = DelayTime::create(1.0f);
  first->setTag(7);
  second->setTag(7);
  node->runAction(first);
  node->runAction(second);
  EXPECT_EQ(manager->getActionByTag(7, node), first);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTargetByTag(node, 7), 2u);

  manager->removeActionByTag(7, node);
  EXPECT_EQ(manager->getActionByTag(7, node), second);
  // `removeActionByTag` took the first match only. Adding that action again gives two matches once
  // more for the removal of every match.
  node->runAction(first);
  manager->removeAllActionsByTag(7, node);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
  manager->removeActionByTag(7, nullptr);
  EXPECT_EQ(manager->getActionByTag(7, nullptr), nullptr);
}

TEST_F(ActionsTest, LookupByTagIgnoresTheOriginalTargetButRemovalDoesNot) {
  Node* node = runningNode();
  Node* other = Node::create();
  auto* action = DelayTime::create(1.0f);
  action->setTag(3);
  node->runAction(action);
  // This changes the action's original target but not the entry holding it. Lookup by tag reads
  // the node's entry and still finds it; removal by tag also compares the original target and
  // passes it over.
  action->startWithTarget(other);  // now filed under the other node

  EXPECT_EQ(manager->getActionByTag(3, node), action);
  manager->removeActionByTag(3, node);
  manager->removeAllActionsByTag(3, node);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
  manager->removeAction(action);  // looks under the other node, which has no entry
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
  manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionsTest, FlagsRemoveEveryActionSharingABit) {
  Node* node = runningNode();
  // An action goes when it shares at least one bit with the mask. Mask 0 matches nothing; 0b10
  // takes 0b10 and 0b11; 0b01 then takes 0b01. The action without flags matches no mask and is
  // left.
  const unsigned int flags[] = {0b01, 0b10, 0b11, 0b00};
  for (unsigned int value : flags) {
    auto* action = DelayTime::create(1.0f);
    action->setFlags(value);
    node->runAction(action);
  }
  manager->removeActionsByFlags(0, node);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 4);
  manager->removeActionsByFlags(0b10, node);
  ASSERT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2);
  manager->removeActionsByFlags(0b01, node);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
  EXPECT_EQ(manager->getActionByTag(engine::Action::INVALID_TAG, node)->getFlags(), 0u);
}

TEST_F(ActionsTest, RemovalByTagAndFlagsDuringAStepKeepsTheStepsOfTheOthers) {
  Node* node = runningNode();
  auto* before = RecordingInterval::create("before", 1.0f, &trace);
  before->setTag(5);
  auto* after = RecordingInterval::create("after", 1.0f, &trace);
  after->setFlags(0b100);
  auto* kept = RecordingInterval::create("kept", 1.0f, &trace);
  node->runAction(before);
  // Removes one action on each side of the one being stepped. The manager has to correct its
  // position in the list, or "kept" would be skipped or stepped twice in this frame.
  node->runAction(CallFunc::create([&] {
    node->stopActionByTag(5);
    node->stopActionsByFlags(0b100);
  }));
  node->runAction(after);
  node->runAction(kept);
  trace.clear();
  frames(2, 0.1f);
  // "before" was stepped ahead of the callback and "after" was gone when its
  // turn came; removal releases without stopping.
  EXPECT_EQ(trace, (Trace{"before 0", "kept 0", "kept 0.1"}));
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
}

TEST_F(ActionsTest, ACallbackStoppingItsOwnNodesActionsIsReleasedAfterItsStepUnstopped) {
  bool destroyed = false;
  Node* node = MortalNode::create(&destroyed);
  node->onEnter();
  auto* sequence = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { node->stopAllActions(); }),
                                    nullptr);
  // Needed to look at the sequence after the manager has released it. After `endOfFrame` the count
  // is 2: this hold and the manager's.
  sequence->retain();
  node->runAction(sequence);
  node->runAction(RecordingInterval::create("other", 1.0f, &trace));
  endOfFrame();
  EXPECT_EQ(sequence->getReferenceCount(), 2u);

  // The first frame steps both actions at 0. In the second the delay ends and the callback clears
  // the node while the sequence is still being stepped, so the manager must keep the sequence
  // alive until that step returns.
  frames(2, 0.1f);
  EXPECT_EQ(sequence->getReferenceCount(), 1u);
  EXPECT_EQ(sequence->getTarget(), node);  // the manager did not stop it
  // "other" was stopped by nobody either: its removal released it unstopped.
  EXPECT_EQ(trace, (Trace{"other.start", "other 0"}));
  // The entry went at the end of the node's turn, and with it the last hold on the node.
  EXPECT_TRUE(destroyed);
  sequence->release();
}

TEST_F(ActionsTest, AnEntryEmptiedDuringItsTurnSurvivesWhenANewActionArrives) {
  Node* node = runningNode();
  engine::Action* self = nullptr;
  // `self` is captured by reference: it is still null when the callback is made, and set by the
  // time a frame runs it.
  self = node->runAction(CallFunc::create([&] {
    node->stopAction(self);
    node->runAction(RecordingInterval::create("next", 1.0f, &trace));
  }));
  frames(1, 0.1f);
  // The new action took the freed place and was stepped in the same pass.
  EXPECT_EQ(trace, (Trace{"next.start", "next 0"}));
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
}

TEST_F(ActionsTest, AnEntryStoppedWholeDuringItsTurnSurvivesWhenANewActionArrives) {
  Node* node = runningNode();
  // Like the case before, but the entry is cleared as a whole instead of losing one action. It
  // must not be deleted at the end of the turn merely because it was empty for a moment.
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                     node->stopAllActions();
                                     node->runAction(RecordingInterval::create("next", 1.0f, &trace));
                                   }),
                                   nullptr));
  frames(2, 0.1f);
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1);
  trace.clear();
  // Three steps of 0.5 finish the one-second action whether or not it was already stepped in the
  // pass that added it.
  frames(3, 0.5f);
  EXPECT_EQ(trace.back(), "next.stop");
  EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}

TEST_F(ActionsTest, RemovingALaterNodesLastActionDeletesItsEntryBeforeItsTurn) {
  Node* first = runningNode();
  Node* later = runningNode();
  Node* earlier = runningNode();
  // Turns follow the first `runAction` of each node and not its creation: "earlier", then "first",
  // then "later".
  earlier->runAction(RecordingInterval::create("earlier", 1.0f, &trace));
  first->runAction(CallFunc::create([&] {
    // The entry removed here is the next one in the pass, so the manager must not go on to a place
    // it remembered before the callback. "later" is never stepped, while "earlier" has already had
    // its step.
    later->stopAllActions();
    earlier->stopAllActions();
  }));
  later->runAction(RecordingInterval::create("later", 1.0f, &trace));
  trace.clear();
  frames(1, 0.1f);
  EXPECT_EQ(trace, (Trace{"earlier 0"}));
  EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ANodeOnlyTheManagerHoldsIsLetGoAtTheEndOfItsTurn) {
  bool destroyed = false;
  Node* node = MortalNode::create(&destroyed);
  node->onEnter();
  auto* forever = engine::RepeatForever::create(RecordingInterval::create("loop", 1.0f, &trace));
  node->runAction(forever);
  // Drops the pool's hold, which leaves the manager as the node's only holder. The action repeats
  // without end, so waiting for it to finish would keep the node forever.
  endOfFrame();
  EXPECT_FALSE(destroyed);
  frames(1, 0.1f);
  EXPECT_EQ(trace, (Trace{"loop.start", "loop 0"}));  // stepped once more, then let go
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ARetiredManagerReleasesEveryNodeAndAction) {
  auto* own = new engine::ActionManager();
  Node* node = Node::create();
  auto* action = DelayTime::create(1.0f);
  own->addAction(action, node, false);
  // A null action or a null node is ignored: the count stays at 1 and the node gains no further
  // hold.
  own->addAction(nullptr, node, false);
  own->addAction(action, nullptr, false);
  EXPECT_EQ(node->getReferenceCount(), 2u);
  EXPECT_EQ(own->getNumberOfRunningActions(), 1);
  own->release();
  // The pool's holds are what remains, so the manager gave back both the node and the action.
  EXPECT_EQ(node->getReferenceCount(), 1u);
  EXPECT_EQ(action->getReferenceCount(), 1u);
}

TEST_F(ActionsTest, TheDirectorStepsActionsBeforeOtherPerFrameUpdates) {
  Node* node = runningNode();
  node->runAction(RecordingInterval::create("action", 1.0f, &trace));
  // Even a priority of -100 comes after the actions, so per-frame code sees the positions of the
  // current frame.
  director->getScheduler()->schedulePerFrame([&](float) { trace.push_back("update"); }, this, -100, false);
  trace.clear();
  director->getScheduler()->update(0.1f);
  EXPECT_EQ(trace, (Trace{"action 0", "update"}));
  // The callback writes to this fixture's trace and is filed under `this`, so it has to go before
  // the fixture does.
  director->getScheduler()->unscheduleUpdate(this);
}

}  // namespace
}  // namespace actionstest
