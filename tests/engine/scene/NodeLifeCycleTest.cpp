/*
 * Drives a scene node through entering, exiting, cleanup and destruction by hand and checks what
 * each step does to its callbacks, actions and timers. Recording nodes append to the fixture's
 * trace, so call order is compared as a list of strings. Actions and timers live in managers
 * outside the node, which the tests step with update() to see whether the node's running state
 * lets them through. The remaining tests compare reference counts before and after a setter or a
 * release, so an extra reference held in the test body changes the expected numbers.
 */
#include "SceneGraphFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/DelayTime.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/backend/ProgramState.h"

namespace scenetest {
namespace {

using engine::Node;

class NodeLifeCycleTest : public SceneGraphTest {
 protected:
  // Recording is switched on before the node is added, because adding to a running parent enters
  // the child inside addChild. With the two steps swapped, those first entries would be lost.
  ProbeNode* recorded(const std::string& name, Node* parent = nullptr) {
    auto* node = probe(name);
    node->recordLifeCycle = true;
    if (parent != nullptr) parent->addChild(node);
    return node;
  }
};

TEST_F(NodeLifeCycleTest, ChildrenEnterBeforeTheirParentRunsAndExitAfterItStopped) {
  auto* root = recorded("root");
  auto* first = recorded("first", root);
  recorded("leaf", first);
  recorded("second", root);
  std::vector<bool> parentRunningAtChildEnter;
  // Both callbacks sample the root's state from inside the child's own call, the one moment when
  // the order between parent and child can be seen.
  first->setOnEnterCallback([&] { parentRunningAtChildEnter.push_back(root->isRunning()); });
  first->setOnExitCallback([&] { parentRunningAtChildEnter.push_back(root->isRunning()); });

  root->onEnter();
  // The walk goes depth first: each node's pair of entries encloses those of its subtree, and
  // "first" is finished, leaf included, before "second" begins.
  EXPECT_EQ(trace, (Trace{"root.enter", "first.enter", "leaf.enter", "leaf.entered", "first.entered",
                          "second.enter", "second.entered", "root.entered"}));
  EXPECT_TRUE(first->getChildren()[0]->isRunning());

  trace.clear();
  root->onExit();
  EXPECT_EQ(trace, (Trace{"root.exit", "first.exit", "leaf.exit", "leaf.exited", "first.exited",
                          "second.exit", "second.exited", "root.exited"}));
  // One sample comes from entering and one from exiting. The root is not yet running at the first
  // and no longer running at the second, so a child can't rely on a running parent in either
  // callback.
  EXPECT_EQ(parentRunningAtChildEnter, (std::vector<bool>{false, false}));
  EXPECT_FALSE(first->getChildren()[0]->isRunning());
}

TEST_F(NodeLifeCycleTest, TransitionCallsReachTheWholeTreeWithTheirCallbacksFirst) {
  Node* root = Node::create();
  Node* child = Node::create();
  root->addChild(child);
  Trace calls;
  root->setOnEnterTransitionDidFinishCallback([&] { calls.push_back("root.finish"); });
  child->setOnEnterTransitionDidFinishCallback([&] { calls.push_back("child.finish"); });
  root->setOnExitTransitionDidStartCallback([&] { calls.push_back("root.start"); });
  child->setOnExitTransitionDidStartCallback([&] { calls.push_back("child.start"); });
  // The tree was never entered here, so these two calls travel down to the children whether or not
  // the nodes are running.
  root->onEnterTransitionDidFinish();
  root->onExitTransitionDidStart();
  EXPECT_EQ(calls, (Trace{"root.finish", "child.finish", "root.start", "child.start"}));
}

TEST_F(NodeLifeCycleTest, AddingToARunningParentEntersAtOnce) {
  auto* root = recorded("root");
  root->onEnter();
  trace.clear();
  recorded("early", root);
  EXPECT_EQ(trace, (Trace{"early.enter", "early.entered"}));

  // After the transition finished, a new child hears of it too.
  root->onEnterTransitionDidFinish();
  Node* late = Node::create();
  bool finished = false;
  late->setOnEnterTransitionDidFinishCallback([&] { finished = true; });
  root->addChild(late);
  EXPECT_TRUE(late->isRunning());
  EXPECT_TRUE(finished);

  // Having a parent is not enough to start a node: this parent was never entered, so its new child
  // stays idle.
  Node* idle = Node::create();
  Node* notRunning = Node::create();
  notRunning->addChild(idle);
  EXPECT_FALSE(idle->isRunning());

  trace.clear();
  root->removeChildByName("");  // the first unnamed child: early
  EXPECT_EQ(trace, (Trace{"early.exit", "early.exited"}));
}

TEST_F(NodeLifeCycleTest, AttachedNodesAreCountedOnce) {
  // The counter is shared by all nodes, so the test compares with a starting value instead of
  // assuming zero.
  const int before = Node::getAttachedNodeCount();
  Node* node = Node::create();
  node->onExit();  // not running: not counted down
  EXPECT_EQ(Node::getAttachedNodeCount(), before);
  node->onEnter();
  // The repeated call must not count again. Counting it would give before + 2, and the single
  // onExit below would then leave the total one too high.
  node->onEnter();
  EXPECT_EQ(Node::getAttachedNodeCount(), before + 1);
  node->onExit();
  EXPECT_EQ(Node::getAttachedNodeCount(), before);
}

// A delay that counts the steps the action manager gives it.
class CountingDelay : public engine::DelayTime {
 public:
  // The pool takes over the reference that new created, so callers don't release the result. It
  // also keeps a stopped action alive while the pool has not been cleared, which lets a test run
  // the same object again.
  static CountingDelay* create(float duration, int tag = engine::Action::INVALID_TAG, unsigned int flags = 0) {
    auto* made = new CountingDelay();
    made->initWithDuration(duration);
    made->setTag(tag);
    made->setFlags(flags);
    made->autorelease();
    return made;
  }
  // Counts calls, not time. The base step still runs, so the delay advances and ends as usual.
  void step(float dt) override {
    DelayTime::step(dt);
    ++steps;
  }
  int steps = 0;
};

TEST_F(NodeLifeCycleTest, ActionsRunPausedUntilTheNodeEnters) {
  engine::ActionManager* manager = director->getActionManager();
  Node* node = Node::create();
  // Four updates of 0.1 pass 0.4 seconds at most, so a ten second delay can't finish and drop out
  // in the middle of the test.
  auto* early = CountingDelay::create(10.0f);
  node->runAction(early);
  manager->update(0.1f);
  EXPECT_EQ(early->steps, 0);

  node->onEnter();
  auto* late = CountingDelay::create(10.0f);
  node->runAction(late);
  manager->update(0.1f);
  // The early action was kept while paused and resumes when the node enters, without being run
  // again. The late one joins a running node and is stepped from the next update.
  EXPECT_EQ(early->steps, 1);
  EXPECT_EQ(late->steps, 1);

  // Exiting pauses the actions but keeps them: the count holds at 1 here and goes on to 2 after
  // the node enters again.
  node->onExit();
  manager->update(0.1f);
  EXPECT_EQ(early->steps, 1);
  node->onEnter();
  manager->update(0.1f);
  EXPECT_EQ(early->steps, 2);
  EXPECT_EQ(late->steps, 2);
  node->stopAllActions();
}

TEST_F(NodeLifeCycleTest, ActionFrontEndsForwardToTheActionManager) {
  Node* node = Node::create();
  auto* tagged = CountingDelay::create(1.0f, 3);
  auto* flagged = CountingDelay::create(1.0f, 4, 0b10);
  node->runAction(tagged);
  node->runAction(CountingDelay::create(1.0f, 3));
  node->runAction(flagged);
  node->runAction(CountingDelay::create(1.0f, 3));
  // The tags in order of adding are 3, 4, 3, 3: four actions in all, three of them with tag 3.
  // Looking up tag 3 answers the one added first.
  EXPECT_EQ(node->getNumberOfRunningActions(), 4);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(3), 3);
  EXPECT_EQ(node->getActionByTag(3), tagged);
  EXPECT_EQ(node->getActionByTag(9), nullptr);

  node->stopActionByTag(3);  // the first only
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(3), 2);
  node->stopActionsByFlags(0);  // no flags: nothing to stop
  EXPECT_EQ(node->getNumberOfRunningActions(), 3);
  // One shared bit is enough for a match: 0b110 & 0b10 is 0b10, so the action with tag 4 goes
  // although the masks differ.
  node->stopActionsByFlags(0b110);
  EXPECT_EQ(node->getNumberOfRunningActionsByTag(4), 0);
  // A null action is accepted and changes nothing. The two actions left, both with tag 3, are
  // stopped by the next line.
  node->stopAction(nullptr);
  node->stopAllActionsByTag(3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);

  // The pool still holds both actions, so the pointers stay valid after the manager dropped them
  // and the same objects can be run again.
  node->runAction(tagged);
  node->stopAction(tagged);
  node->runAction(flagged);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(NodeLifeCycleTest, ReplacingTheActionManagerDropsTheNodesActionsFromTheOldOne) {
  engine::ActionManager* old = director->getActionManager();
  Node* node = Node::create();
  node->setActionManager(old);
  node->runAction(CountingDelay::create(1.0f));
  EXPECT_EQ(old->getNumberOfRunningActionsInTarget(node), 1);

  auto* replacement = new engine::ActionManager();
  node->setActionManager(replacement);
  EXPECT_EQ(old->getNumberOfRunningActionsInTarget(node), 0);
  // One reference belongs to this test, from new, and one to the node. The release at the end
  // gives back the test's share only.
  EXPECT_EQ(replacement->getReferenceCount(), 2u);
  auto* action = CountingDelay::create(1.0f);
  node->runAction(action);
  EXPECT_EQ(replacement->getNumberOfRunningActionsInTarget(node), 1);
  replacement->update(0.1f);
  EXPECT_EQ(action->steps, 0);  // the node is not running: its actions wait
  EXPECT_EQ(node->getActionManager(), replacement);
  node->stopAllActions();
  replacement->release();
}

TEST_F(NodeLifeCycleTest, TimersStartPausedUntilTheNodeEntersAndExitPausesThem) {
  engine::Scheduler* scheduler = director->getScheduler();
  Node* node = Node::create();
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  // An update that arrives while the timer is paused does not arm it either, so after entering it
  // still takes two updates to get the first tick.
  scheduler->update(0.1f);
  EXPECT_EQ(ticks, 0);

  node->onEnter();
  scheduler->update(0.1f);  // arms the timer
  scheduler->update(0.1f);
  EXPECT_EQ(ticks, 1);

  node->onExit();
  scheduler->update(0.1f);
  EXPECT_EQ(ticks, 1);
  // Exiting only pauses the timer. It stays registered under its key until it is unscheduled.
  EXPECT_TRUE(node->isScheduled("tick"));
  node->unschedule("tick");
  EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeLifeCycleTest, ScheduleFormsPassTheirIntervalsAndRepeats) {
  engine::Scheduler* scheduler = director->getScheduler();
  Node* node = Node::create();
  node->onEnter();
  int once = 0, thrice = 0, every = 0;
  node->scheduleOnce([&](float) { ++once; }, 0.3f, "once");
  // The repeat count is the number of runs after the first one, so 2 gives three calls in all.
  node->schedule([&](float) { ++thrice; }, 0.0f, 2, 0.0f, "thrice");
  node->schedule([&](float) { ++every; }, 0.5f, "every");
  // The first update arms the timers; 2.25 seconds pass after it.
  for (int frame = 0; frame < 10; ++frame) scheduler->update(0.25f);
  // After arming, nine updates remain. The 0.3 second delay is passed at the second of them (0.5
  // seconds), and the 0.5 second interval comes round at 0.5, 1.0, 1.5 and 2.0 seconds, which
  // makes four calls.
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  EXPECT_EQ(every, 4);
  node->unscheduleAllCallbacks();
  EXPECT_FALSE(node->isScheduled("every"));
}

// A node with a member-function timer and a per-frame update.
class TickingNode : public Node {
 public:
  void tick(float) { ++ticks; }
  void update(float delta) override {
    Node::update(delta);
    ++updates;
  }
  int ticks = 0;
  int updates = 0;
};

TEST_F(NodeLifeCycleTest, MemberTimersAndTheUpdateRunThroughTheScheduler) {
  engine::Scheduler* scheduler = director->getScheduler();
  auto* node = new TickingNode();
  node->autorelease();
  // The scheduler's selector type does not name TickingNode, hence the cast. The pointer may only
  // be called on an object that really is a TickingNode, and the same value later serves to find
  // and remove the timer.
  const auto tick = static_cast<engine::SEL_SCHEDULE>(&TickingNode::tick);
  node->schedule(tick);
  node->scheduleUpdate();
  scheduler->update(0.1f);
  EXPECT_EQ(node->ticks + node->updates, 0);  // not running: paused

  node->onEnter();
  scheduler->update(0.1f);  // arms the timer
  scheduler->update(0.1f);
  EXPECT_EQ(node->ticks, 1);
  // The per-frame update has no arming step, so the same two scheduler updates give two of these
  // but only one tick.
  EXPECT_EQ(node->updates, 2);
  EXPECT_TRUE(node->isScheduled(tick));
  node->unschedule(tick);
  // A null selector is accepted and removes nothing.
  node->unschedule(static_cast<engine::SEL_SCHEDULE>(nullptr));
  node->unscheduleUpdate();
  scheduler->update(0.1f);
  EXPECT_EQ(node->ticks, 1);
  EXPECT_EQ(node->updates, 2);

  // The first update arms the timer; the second brings 0.1 seconds, past the delay of 0.05, and
  // fires it once: 1 + 1 = 2.
  node->scheduleOnce(tick, 0.05f);
  scheduler->update(0.1f);
  scheduler->update(0.1f);
  EXPECT_EQ(node->ticks, 2);
}

TEST_F(NodeLifeCycleTest, CleanupStopsTheWholeSubtreeAndRemovalWithoutItKeepsTimersPaused) {
  engine::Scheduler* scheduler = director->getScheduler();
  Node* root = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  root->addChild(child);
  child->addChild(grandchild);
  root->onEnter();
  int ticks = 0;
  grandchild->schedule([&](float) { ++ticks; }, "tick");

  // Removal gives up the parent's reference, so the test holds its own until the child is back in
  // the tree.
  child->retain();
  // Passing false skips the cleanup: the subtree exits, which pauses its timers, but they stay
  // registered.
  root->removeChild(child, false);
  scheduler->update(0.1f);
  EXPECT_EQ(ticks, 0);  // exited: paused
  EXPECT_TRUE(grandchild->isScheduled("tick"));

  // The root is still running, so adding the child enters it and the grandchild again, and that
  // resumes the timer.
  root->addChild(child);
  scheduler->update(0.1f);  // the timer was never armed while paused
  scheduler->update(0.1f);
  EXPECT_EQ(ticks, 1);
  child->release();

  // Every level gets an action, so a cleanup that stopped at the root or at its children would
  // leave a count of 1 below.
  for (Node* node : {root, child, grandchild}) node->runAction(CountingDelay::create(1.0f));
  root->cleanup();
  EXPECT_FALSE(grandchild->isScheduled("tick"));
  for (Node* node : {root, child, grandchild}) EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(NodeLifeCycleTest, ReplacingTheSchedulerUnschedulesTheNodeOnTheOldOne) {
  engine::Scheduler* old = director->getScheduler();
  Node* node = Node::create();
  node->schedule([](float) {}, "tick");
  auto* replacement = new engine::Scheduler();
  node->setScheduler(replacement);
  // From here the node's reference alone keeps the new scheduler alive, and the checks below use
  // it through that.
  replacement->release();
  EXPECT_FALSE(old->isScheduled("tick", node));
  EXPECT_EQ(node->getScheduler(), replacement);
  node->schedule([](float) {}, "tick");
  EXPECT_TRUE(replacement->isScheduled("tick", node));
}

TEST_F(NodeLifeCycleTest, DescriptionNamesTheTagWithoutAClosingBracket) {
  Node* node = Node::create();
  node->setTag(7);
  // The whole string is compared, so a change of the format fails here. A node that was given no
  // tag reports -1.
  EXPECT_EQ(node->getDescription(), "<Node | Tag = 7");
  EXPECT_EQ(Node::create()->getDescription(), "<Node | Tag = -1");
}

TEST_F(NodeLifeCycleTest, ProgramStateIsRetainedWhileSet) {
  auto* state = new engine::backend::ProgramState(nullptr);
  {
    Node* node = Node::create();
    node->setProgramState(state);
    // Setting the state it already holds must not retain twice: the count stays at 2, one for the
    // test and one for the node.
    node->setProgramState(state);
    EXPECT_EQ(state->getReferenceCount(), 2u);
    EXPECT_EQ(node->getProgramState(), state);
    node->setProgramState(nullptr);
    EXPECT_EQ(state->getReferenceCount(), 1u);
    // Set once more so that the node still holds the state when it is destroyed. Leaving the block
    // ends only the pointer's scope, not the node's life.
    node->setProgramState(state);
  }
  // The node has no parent, so the pool's reference is its last and clearing the pool destroys it
  // at this point.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();  // the node goes
  EXPECT_EQ(state->getReferenceCount(), 1u);
  state->release();
}

TEST_F(NodeLifeCycleTest, UserObjectIsRetainedWhileSetAndUserDataIsUntouched) {
  Node* node = Node::create();
  Node* object = Node::create();
  node->setUserObject(object);
  EXPECT_EQ(object->getReferenceCount(), 2u);
  node->setUserObject(object);
  EXPECT_EQ(object->getReferenceCount(), 2u);
  node->setUserObject(nullptr);
  EXPECT_EQ(object->getReferenceCount(), 1u);

  // The node outlives this local variable, because the pool still holds it when the test returns.
  // It may therefore only store the pointer and hand it back.
  int data = 5;
  node->setUserData(&data);
  EXPECT_EQ(node->getUserData(), &data);
}

// A node this test alone holds.
class PlainNode : public Node {
 public:
  PlainNode() = default;
};

TEST_F(NodeLifeCycleTest, DestroyingANodeReleasesWhatItHeldAndOrphansSurvivingChildren) {
  // Not autoreleased, so the release below drops the last reference and runs the destructor at
  // once.
  auto* node = new PlainNode();
  Node* child = Node::create();
  Node* object = Node::create();
  node->addChild(child);
  node->setUserObject(object);
  child->retain();
  node->scheduleUpdate();
  engine::Scheduler* scheduler = director->getScheduler();
  // Read while the node is alive and therefore includes the node's own reference, which accounts
  // for the one less expected afterwards.
  const uint32_t schedulerReferences = scheduler->getReferenceCount();

  node->release();
  EXPECT_EQ(child->getParent(), nullptr);
  // The parent's reference has gone with it, taking the count from 3 to 2. The child itself lives
  // on and must no longer point to the destroyed parent.
  EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool and this test
  EXPECT_EQ(object->getReferenceCount(), 1u);
  EXPECT_EQ(scheduler->getReferenceCount(), schedulerReferences - 1);
  scheduler->update(0.1f);  // the update went with the node
  child->release();
}

}  // namespace
}  // namespace scenetest
