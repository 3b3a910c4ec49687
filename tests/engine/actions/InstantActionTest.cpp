/*
 * Checks actions that do their whole work in one step: visibility, placement, flips, callbacks and
 * removal from the parent. Most tests give the actions to a running node, advance the fixture's
 * manager with frames(count, delta), and then look at the node and at how many actions it still
 * runs. That count matters as much as the effect, since an instant action has to leave the manager
 * once it is done. The last test steps an action by hand, with no manager involved.
 */
#include "ActionsFixture.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/CallFuncN.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FlipX.h"
#include "engine/2d/FlipY.h"
#include "engine/2d/Hide.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/Place.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Show.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/ToggleVisibility.h"

namespace actionstest {
namespace {

using engine::Node;
using engine::Sequence;
using engine::Vec2;

// The steps build on each other: each part starts from the visibility the one before it left
// behind.
TEST_F(ActionsTest, VisibilityActionsShowHideAndToggle) {
  Node* node = runningNode();
  node->runAction(engine::Hide::create());
  frames(1, 0.1f);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);  // done in its first frame

  // The reverse of Hide shows the node, whatever its visibility was before the Hide.
  node->runAction(engine::Hide::create()->reverse());
  frames(1, 0.1f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_NE(dynamic_cast<engine::Hide*>(engine::Show::create()->reverse()), nullptr);

  // Both toggles run in the same frame and cancel out, so the node ends up visible as before. The
  // single toggle below proves that one alone does change the state.
  node->runAction(Sequence::create(engine::ToggleVisibility::create(), engine::ToggleVisibility::create(), nullptr));
  frames(1, 0.1f);
  EXPECT_TRUE(node->isVisible());
  node->runAction(engine::ToggleVisibility::create()->clone());
  frames(1, 0.1f);
  EXPECT_FALSE(node->isVisible());
}

// MoveBy adds its progress to wherever the node is now, so a jump made by another action midway is
// kept and not overwritten.
TEST_F(ActionsTest, PlaceSetsThePositionAndAParallelMoveCarriesTheJump) {
  Node* node = runningNode();
  node->setPosition(0.0f, 0.0f);
  node->runAction(engine::MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
  node->runAction(Sequence::create(engine::DelayTime::create(0.5f), engine::Place::create(Vec2(0.0f, 300.0f)),
                                   nullptr));
  // The first frame after a start counts as time zero. Spending it with a delta of 0 makes the
  // next frames line up with the durations.
  frames(1, 0.0f);
  frames(1, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(0.0f, 300.0f));  // halfway the move had reached 50
  frames(1, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(50.0f, 300.0f));  // the move adds its second half
}

// A flip's reverse sets the opposite value: FlipX with true reverses into a flip to false.
TEST_F(ActionsTest, FlipsTurnSpritesAndTheirReversesTurnBack) {
  engine::Sprite* sprite = engine::Sprite::create();
  ASSERT_NE(sprite, nullptr);
  // The sprite belongs to no scene, so it is entered by hand before it runs actions.
  sprite->onEnter();
  auto* flip = engine::FlipX::create(true);
  sprite->runAction(Sequence::create(flip, engine::FlipY::create(true), nullptr));
  frames(1, 0.1f);
  EXPECT_TRUE(sprite->isFlippedX());
  EXPECT_TRUE(sprite->isFlippedY());
  sprite->runAction(Sequence::create(flip->reverse(), engine::FlipY::create(true)->reverse(), nullptr));
  frames(1, 0.1f);
  EXPECT_FALSE(sprite->isFlippedX());
  EXPECT_FALSE(sprite->isFlippedY());

  // Any other node is left as it is.
  Node* node = runningNode();
  node->runAction(engine::FlipX::create(true));
  frames(1, 0.1f);
  // On a node that isn't a sprite the flip still has to finish, or it would stay with the manager.
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The lambdas capture locals by reference, so the frames that call them have to run before the
// test returns.
TEST_F(ActionsTest, CallbacksGetTheirNodeAndEmptyOnesJustComplete) {
  Node* node = runningNode();
  Node* seen = nullptr;
  auto* withNode = engine::CallFuncN::create([&](Node* target) { seen = target; });
  // Running the clone instead of the original shows that the callback is copied along with the
  // action.
  node->runAction(withNode->clone());
  node->runAction(engine::CallFunc::create(nullptr));
  node->runAction(engine::CallFuncN::create(nullptr));
  frames(1, 0.1f);
  EXPECT_EQ(seen, node);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);

  int calls = 0;
  auto* call = engine::CallFunc::create([&] { ++calls; });
  // The reverse and the clone both call the same function, once each, which makes two. The
  // original action itself is not run.
  node->runAction(call->reverse());
  node->runAction(call->clone());
  frames(1, 0.1f);
  EXPECT_EQ(calls, 2);
}

// Removing a node from inside its own running sequence may destroy the node while the manager is
// still stepping its actions. The test checks that the node, the sequence and a second action are
// all let go of.
TEST_F(ActionsTest, RemoveSelfWithCleanupEndsTheSequenceAndTheManagerLetsGoOfTheNode) {
  bool destroyed = false;
  Node* parent = runningNode();
  // The test's own reference keeps the parent alive past endOfFrame, so that its children can be
  // checked afterwards.
  parent->retain();
  Node* child = MortalNode::create(&destroyed);
  parent->addChild(child);
  auto* sequence = Sequence::create(engine::DelayTime::create(0.2f), engine::RemoveSelf::create(true), nullptr);
  sequence->retain();
  child->runAction(sequence);
  auto* sibling = engine::DelayTime::create(5.0f);
  // Without the clean-up this 5 s delay would still be running at the end, so it shows that all of
  // the child's actions are dropped.
  child->runAction(sibling);
  endOfFrame();

  // The first frame starts the clock, and the second reaches 0.2 s, ends the delay and removes the
  // child.
  frames(2, 0.2f);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(parent->getChildren().empty());
  // The one reference left is the test's own, so neither the manager nor the node still holds the
  // sequence.
  EXPECT_EQ(sequence->getReferenceCount(), 1u);
  EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
  sequence->release();
  parent->release();
}

// The orphan has no parent to be removed from, and the action on it must still finish.
TEST_F(ActionsTest, RemoveSelfWithoutParentOrCleanupStillCompletes) {
  Node* parent = runningNode();
  Node* child = runningNode();
  parent->addChild(child);
  Node* orphan = runningNode();
  orphan->runAction(engine::RemoveSelf::create(true));
  child->runAction(engine::RemoveSelf::create(false)->clone());
  child->runAction(engine::DelayTime::create(5.0f));
  frames(1, 0.1f);
  EXPECT_EQ(orphan->getNumberOfRunningActions(), 0);
  EXPECT_TRUE(parent->getChildren().empty());
  EXPECT_EQ(child->getNumberOfRunningActions(), 1);  // no clean-up: the delay runs on
}

// Started by hand, the action has no manager to stop it once it is done, which is why the trace
// repeats the update and holds no stop.
TEST_F(ActionsTest, AnInstantActionSteppedAgainRepeatsItsEffect) {
  Node* node = runningNode();
  auto* action = RecordingInstant::create("a", &trace);
  action->startWithTarget(node);
  EXPECT_FALSE(action->isDone());
  action->step(0.0f);
  action->step(0.0f);
  EXPECT_TRUE(action->isDone());
  EXPECT_EQ(trace, (Trace{"a.start", "a 1", "a 1"}));
}

}  // namespace
}  // namespace actionstest
