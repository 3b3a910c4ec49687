/*
 * Checks which listeners the event dispatcher calls for an event, in what order, and when adding
 * or removing them takes effect. Most tests register key listeners that append their names to the
 * shared `log`, then compare the result of pressKey(), which holds the names from that one press.
 * Negative fixed priorities come first, then listeners bound to nodes, then positive fixed
 * priorities. Node listeners run against the drawing order, so what is drawn last hears the event
 * first. A listener removed during a dispatch is no longer called, but the lists themselves change
 * when the outermost dispatch ends.
 */
#include "EventFixture.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerFocus.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventMouse.h"

namespace enginetest {
namespace {

using engine::EventListener;
using engine::Node;

TEST_F(EventTest, FixedNegativeThenSceneGraphThenFixedPositive) {
  Node* node = addNode(runScene());
  // Registered out of order on purpose, so that plain registration order cannot pass for priority
  // order.
  addKeyListener("+3", 3);
  addKeyListener("-1", -1);
  addKeyListener("node", node);
  addKeyListener("+1", 1);
  addKeyListener("-5", -5);
  EXPECT_EQ(pressKey(), (Log{"-5", "-1", "node", "+1", "+3"}));
}

TEST_F(EventTest, EqualFixedPrioritiesKeepRegistrationOrderAcrossLaterSorts) {
  addKeyListener("a", 2);
  addKeyListener("b", 2);
  addKeyListener("c", -2);
  EXPECT_EQ(pressKey(), (Log{"c", "a", "b"}));
  // These two arrive after the list has been sorted once. Sorting again must be stable: e at 1
  // slips in ahead of the 2s, while a, b and d, all at 2, stay in the order they came.
  addKeyListener("d", 2);
  addKeyListener("e", 1);
  EXPECT_EQ(pressKey(), (Log{"c", "e", "a", "b", "d"}));
}

TEST_F(EventTest, SetPriorityReordersFixedListenersAndLeavesNodeListenersAlone) {
  Node* node = addNode(runScene());
  auto* first = addKeyListener("first", 1);
  addKeyListener("second", 2);
  auto* bound = addKeyListener("node", node);
  EXPECT_EQ(pressKey(), (Log{"node", "first", "second"}));
  // Moving `first` from 1 to 3 puts it behind `second` at 2. The call for `bound` has no effect,
  // as its place comes from its node, and its fixed priority remains 0. A null listener is
  // accepted and changes nothing.
  dispatcher->setPriority(first, 3);
  dispatcher->setPriority(bound, -7);
  dispatcher->setPriority(nullptr, 1);
  EXPECT_EQ(pressKey(), (Log{"node", "second", "first"}));
  EXPECT_EQ(bound->getFixedPriority(), 0);
}

// One tree per case: which of two nodes' listeners comes first.
struct TreeOrderCase {
  // Also becomes the suffix of the test's name, so it must be unique and hold just letters, digits
  // or underscores.
  const char* name;
  int childLocalZ;
  float parentGlobalZ;
  float childGlobalZ;
  Log expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TreeOrderCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const TreeOrderCase& c, std::ostream* os) { *os << c.name; }

class SceneGraphOrderTest : public EventTest, public ::testing::WithParamInterface<TreeOrderCase> {};

// The expected order is the drawing order reversed. A child at local z 0 is drawn over its parent
// and hears the key first; at -1 it is drawn under the parent and hears it second. A global z of 5
// on the parent draws it after the child, whatever the tree says.
TEST_P(SceneGraphOrderTest, ListenersFollowTheDrawingOrder) {
  const TreeOrderCase& c = GetParam();
  engine::Scene* scene = runScene();
  Node* parent = addNode(scene);
  Node* child = addNode(parent, c.childLocalZ);
  parent->setGlobalZOrder(c.parentGlobalZ);
  child->setGlobalZOrder(c.childGlobalZ);
  addKeyListener("parent", parent);
  addKeyListener("child", child);
  EXPECT_EQ(pressKey(), c.expected);
}

// The last case relies on -0.0f comparing equal to 0.0f: both nodes share one global z, so the
// tree decides and the child comes first. Grouping by bit pattern would tear them apart.
INSTANTIATE_TEST_SUITE_P(
    Trees, SceneGraphOrderTest,
    ::testing::Values(TreeOrderCase{"ChildAtZeroIsDrawnAfterItsParent", 0, 0.0f, 0.0f, {"child", "parent"}},
                      TreeOrderCase{
                          "ChildBelowZeroIsDrawnBeforeItsParent", -1, 0.0f, 0.0f, {"parent", "child"}},
                      TreeOrderCase{"HigherGlobalZOutranksTheTree", 0, 5.0f, 0.0f, {"parent", "child"}},
                      TreeOrderCase{"NegativeZeroSharesTheZeroList", 0, 0.0f, -0.0f, {"child", "parent"}}),
    [](const ::testing::TestParamInfo<TreeOrderCase>& info) { return std::string(info.param.name); });

TEST_F(EventTest, SiblingsFollowLocalZThenArrivalAndResortWhenZChanges) {
  engine::Scene* scene = runScene();
  Node* first = addNode(scene);
  Node* second = addNode(scene);
  Node* deep = addNode(first);
  addKeyListener("first", first);
  addKeyListener("second", second);
  addKeyListener("deep", deep);
  // Drawn: first, deep, second; the last drawn is offered first.
  EXPECT_EQ(pressKey(), (Log{"second", "deep", "first"}));

  // `first` takes its subtree along, so the drawing order becomes second, first, deep, and the
  // listeners run in reverse. No listener is registered anew; changing the z must be enough to
  // trigger another sort.
  first->setLocalZOrder(1);
  EXPECT_EQ(pressKey(), (Log{"deep", "first", "second"}));
}

TEST_F(EventTest, ListenersOfOneNodeKeepTheirRegistrationOrder) {
  Node* node = addNode(runScene());
  addKeyListener("a", node);
  addKeyListener("b", node);
  addKeyListener("c", node);
  // The reversal applies between nodes, not within one: listeners sharing a node are not turned
  // around.
  EXPECT_EQ(pressKey(), (Log{"a", "b", "c"}));
}

TEST_F(EventTest, NodeOutsideTheRunningSceneComesLast) {
  engine::Scene* scene = runScene();
  Node* inside = addNode(scene);
  Node* outside = Node::create();
  outside->retain();
  addKeyListener("outside", outside);
  addKeyListener("inside", inside);
  // The node is not running, so its listener starts out paused and would be skipped without this
  // call. It was registered first, yet it comes last because its node has no place in the scene's
  // drawing order.
  dispatcher->resumeEventListenersForTarget(outside);
  EXPECT_EQ(pressKey(), (Log{"inside", "outside"}));
  outside->release();
}

TEST_F(EventTest, ListenerAddedDuringADispatchWaitsForTheNextEvent) {
  addKeyListener("adder", 1)->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("adder");
    // At -1 the new listener belongs ahead of the running one, so it must not join a walk in
    // progress. On the second press "late" has already logged, the size is 2, and no further
    // listener is added.
    if (log.size() == 1) addKeyListener("late", -1);
  };
  EXPECT_EQ(pressKey(), (Log{"adder"}));
  EXPECT_EQ(pressKey(), (Log{"late", "adder"}));
}

TEST_F(EventTest, ListenerRemovedDuringADispatchIsSkippedAndReleasedAtItsEnd) {
  auto* victim = addKeyListener("victim", 2);
  victim->retain();
  uint32_t countDuringDispatch = 0;
  addKeyListener("remover", 1)->onKeyPressed = [&](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("remover");
    // Unregisters the victim at once, so the walk passes over it, but the registry keeps its
    // reference until the dispatch ends. The count is therefore still 3 here and drops to 2
    // afterwards.
    dispatcher->removeEventListener(victim);
    dispatcher->removeEventListener(victim);  // a second removal changes nothing
    countDuringDispatch = victim->getReferenceCount();
  };
  // Ours, the registry's (kept until the clean-up) and the autorelease pool's.
  EXPECT_EQ(victim->getReferenceCount(), 3u);
  EXPECT_EQ(pressKey(), (Log{"remover"}));
  EXPECT_EQ(countDuringDispatch, 3u);
  EXPECT_EQ(victim->getReferenceCount(), 2u);
  EXPECT_FALSE(victim->isRegistered());
  EXPECT_EQ(pressKey(), (Log{"remover"}));
  victim->release();
}

TEST_F(EventTest, RemovalsByIdDuringADispatchLeaveListenersInPlaceUntilTheEnd) {
  addKeyListener("remover", -1)->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("remover");
    // This covers the listener now running as well as "other", which is no longer called. Their
    // entries stay while the walk is under way, so hasEventListener still answers true, and
    // answers false once pressKey() returns.
    dispatcher->removeEventListenersForType(EventListener::Type::KEYBOARD);
    EXPECT_TRUE(dispatcher->hasEventListener(engine::EventListenerKeyboard::LISTENER_ID));
  };
  addKeyListener("other", 1);
  EXPECT_EQ(pressKey(), (Log{"remover"}));
  EXPECT_FALSE(dispatcher->hasEventListener(engine::EventListenerKeyboard::LISTENER_ID));
}

TEST_F(EventTest, RemovingAQueuedListenerDropsItBeforeItIsAdded) {
  addKeyListener("adder", 1)->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("adder");
    if (log.size() > 1) return;
    auto* queued = addKeyListener("queued", 2);
    // A listener added during a dispatch sits in a queue, so the removal has to look there too.
    // Otherwise it would be registered when the dispatch ends and show up in the second press.
    dispatcher->removeEventListener(queued);
    EXPECT_FALSE(queued->isRegistered());
  };
  EXPECT_EQ(pressKey(), (Log{"adder"}));
  EXPECT_EQ(pressKey(), (Log{"adder"}));
}

TEST_F(EventTest, NestedDispatchesRunInsideAndTheOuterOneCleansUp) {
  addKeyListener("outer", 1)->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("outer");
    dispatcher->addCustomEventListener(
        "inner", [this](engine::EventCustom*) { log.push_back("late inner listener"); });
    // Runs to its end inside the outer callback. The end of a nested dispatch must not add queued
    // listeners, since the outer walk is still going; the late one is first called by the separate
    // dispatch below.
    dispatcher->dispatchCustomEvent("inner");
  };
  dispatcher->addCustomEventListener("inner", [this](engine::EventCustom*) { log.push_back("inner"); });
  EXPECT_EQ(pressKey(), (Log{"outer", "inner"}));
  log.clear();
  dispatcher->dispatchCustomEvent("inner");
  EXPECT_EQ(log, (Log{"inner", "late inner listener"}));
}

TEST_F(EventTest, StopPropagationEndsTheWalk) {
  Node* node = addNode(runScene());
  addKeyListener("first", -1);
  addKeyListener("node", node)->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event* event) {
    log.push_back("node");
    // The stop is made among the node listeners but must also hold for the positive fixed ones
    // that follow, or "last" would be logged.
    event->stopPropagation();
  };
  addKeyListener("last", 1);
  EXPECT_EQ(pressKey(), (Log{"first", "node"}));
}

TEST_F(EventTest, CurrentTargetIsTheListenersNodeOrNull) {
  Node* node = addNode(runScene());
  std::vector<Node*> targets;
  auto record = [&](engine::EventKeyboard::KeyCode, engine::Event* event) {
    targets.push_back(event->getCurrentTarget());
  };
  addKeyListener("node", node)->onKeyPressed = record;
  // Both listeners get the same event object, so the node set as target for the first must not
  // linger when the fixed one is called.
  addKeyListener("fixed", 1)->onKeyPressed = record;
  pressKey();
  EXPECT_EQ(targets, (std::vector<Node*>{node, nullptr}));
}

TEST_F(EventTest, ListenerOfANodeThatIsNotRunningWaitsForTheNodeToEnter) {
  engine::Scene* scene = runScene();
  Node* waiting = Node::create();
  // The node is outside any running scene, so the listener is registered but paused, and the press
  // below passes it by.
  auto* listener = addKeyListener("waiting", waiting);
  EXPECT_TRUE(listener->isPaused());
  EXPECT_TRUE(pressKey().empty());
  scene->addChild(waiting);  // entering the running scene resumes it
  EXPECT_FALSE(listener->isPaused());
  EXPECT_EQ(pressKey(), (Log{"waiting"}));
}

TEST_F(EventTest, PausedNodesListenersAreSkippedUntilResumed) {
  engine::Scene* scene = runScene();
  Node* parent = addNode(scene);
  Node* child = addNode(parent);
  addKeyListener("parent", parent);
  addKeyListener("child", child);
  addKeyListener("fixed", 1);

  // Without the second argument just this node's own listeners pause, and the child goes on
  // hearing keys. With true, the call reaches the child too, both for pausing and for resuming.
  dispatcher->pauseEventListenersForTarget(parent);
  EXPECT_EQ(pressKey(), (Log{"child", "fixed"}));
  dispatcher->pauseEventListenersForTarget(parent, true);
  EXPECT_EQ(pressKey(), (Log{"fixed"}));
  dispatcher->resumeEventListenersForTarget(parent, true);
  EXPECT_EQ(pressKey(), (Log{"child", "parent", "fixed"}));
}

TEST_F(EventTest, DisabledListenersAreSkipped) {
  addKeyListener("off", 1)->setEnabled(false);
  addKeyListener("on", 2);
  EXPECT_EQ(pressKey(), (Log{"on"}));
}

TEST_F(EventTest, RemoveAllKeepsTheInternalListeners) {
  Node* node = addNode(runScene());
  const char* const internal[] = {"event_come_to_foreground", "event_come_to_background",
                                  "event_renderer_recreated"};
  for (const char* name : internal) {
    // Captures the pointer by value because `name` changes with each turn of the loop; the
    // literals it points to live as long as the program.
    dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom*) { log.push_back(name); });
  }
  dispatcher->addCustomEventListener("event_other", [this](engine::EventCustom*) { log.push_back("other"); });
  addKeyListener("key", node);

  dispatcher->removeAllEventListeners();
  log.clear();
  // Each name is dispatched on its own, so the log follows the order of this array and shows that
  // all three listeners survived the removal.
  for (const char* name : internal) dispatcher->dispatchCustomEvent(name);
  dispatcher->dispatchCustomEvent("event_other");
  EXPECT_EQ(log, (Log{"event_come_to_foreground", "event_come_to_background", "event_renderer_recreated"}));
  EXPECT_TRUE(pressKey().empty());
  EXPECT_FALSE(dispatcher->hasEventListener("event_other"));
  EXPECT_FALSE(dispatcher->hasEventListener(engine::EventListenerKeyboard::LISTENER_ID));
}

TEST_F(EventTest, RemoveListenersForTargetTakesTheNodesAndOptionallyItsChildrens) {
  engine::Scene* scene = runScene();
  Node* parent = addNode(scene);
  Node* child = addNode(parent);
  auto* parentListener = addKeyListener("parent", parent);
  addKeyListener("child", child);
  // Leaves the child's listener alone, since the second argument is not given. The removed
  // listener can still be read below because the autorelease pool holds it until a frame is drawn.
  dispatcher->removeEventListenersForTarget(parent);
  EXPECT_FALSE(parentListener->isRegistered());
  // The link to the node is cut as well, so the listener keeps no pointer that could outlive the
  // node.
  EXPECT_EQ(parentListener->getAssociatedNode(), nullptr);
  EXPECT_EQ(pressKey(), (Log{"child"}));
  addKeyListener("parent again", parent);
  dispatcher->removeEventListenersForTarget(parent, true);
  EXPECT_TRUE(pressKey().empty());
  EXPECT_FALSE(dispatcher->hasEventListener(engine::EventListenerKeyboard::LISTENER_ID));
}

TEST_F(EventTest, RemoveListenersForTargetDuringADispatchAlsoDropsQueuedOnes) {
  Node* node = addNode(runScene());
  addKeyListener("remover", 1)->onKeyPressed = [&](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("remover");
    // Goes to the queue because a dispatch is running, so removing by node has to search the queue
    // as well as the registered listeners. "node" still appears in the first press, as node
    // listeners run before a fixed priority of 1.
    addKeyListener("queued", node);
    dispatcher->removeEventListenersForTarget(node);
  };
  addKeyListener("node", node);
  EXPECT_EQ(pressKey(), (Log{"node", "remover"}));
  EXPECT_EQ(pressKey(), (Log{"remover"}));
}

TEST_F(EventTest, DestroyedNodeTakesItsListenersAlong) {
  Node* node = Node::create();
  auto* listener = addKeyListener("node", node);
  // Keeps the listener readable after the frame, which drains the pool's reference to it along
  // with the node's.
  listener->retain();
  frame();  // drains the pool, which held the only reference on the node
  EXPECT_FALSE(listener->isRegistered());
  EXPECT_FALSE(dispatcher->hasEventListener(engine::EventListenerKeyboard::LISTENER_ID));
  listener->release();
}

TEST_F(EventTest, RegistrationRetainsAndRemovalReleases) {
  auto* listener = keyListener("x");
  listener->retain();
  dispatcher->addEventListenerWithFixedPriority(listener, 1);
  EXPECT_TRUE(listener->isRegistered());
  // The pool, this test and the registry hold one reference each. Removal outside a dispatch gives
  // up the registry's at once, leaving 2.
  EXPECT_EQ(listener->getReferenceCount(), 3u);
  dispatcher->removeEventListener(listener);
  EXPECT_EQ(listener->getReferenceCount(), 2u);
  dispatcher->removeEventListener(listener);  // not registered: nothing
  EXPECT_EQ(listener->getReferenceCount(), 2u);
  listener->release();
}

TEST_F(EventTest, UnavailableListenersAreNotRegistered) {
  auto* keyboard = engine::EventListenerKeyboard::create();
  // A listener with no callback set is refused: it is neither registered nor retained, so the
  // pool's reference is still the single one.
  dispatcher->addEventListenerWithFixedPriority(keyboard, 1);
  EXPECT_FALSE(keyboard->isRegistered());
  EXPECT_EQ(keyboard->getReferenceCount(), 1u);

  // Even when registration is refused the new listener is returned, so a non-null result does not
  // prove that it is registered.
  engine::EventListenerCustom* custom = dispatcher->addCustomEventListener("empty", nullptr);
  ASSERT_NE(custom, nullptr);
  EXPECT_FALSE(custom->isRegistered());
  EXPECT_FALSE(dispatcher->hasEventListener("empty"));
}

TEST_F(EventTest, CustomEventsGoByNameAndCarryTheirUserData) {
  int payload = 7;
  void* received = nullptr;
  dispatcher->addCustomEventListener("", [&](engine::EventCustom* event) {
    log.push_back("empty:" + event->getEventName());
    received = event->getUserData();
  });
  dispatcher->addCustomEventListener("named", [&](engine::EventCustom*) { log.push_back("named"); });
  // User data travels as a bare pointer: the listener receives the address of `payload` itself, so
  // the sender must keep the object alive until the dispatch returns.
  dispatcher->dispatchCustomEvent("", &payload);
  EXPECT_EQ(log, (Log{"empty:"}));
  EXPECT_EQ(received, &payload);
  // Removal goes by exact name, so the listener for "named" stays and is the one still heard
  // below.
  dispatcher->removeCustomEventListeners("");
  log.clear();
  dispatcher->dispatchCustomEvent("");
  dispatcher->dispatchCustomEvent("named");
  EXPECT_EQ(log, (Log{"named"}));
}

TEST_F(EventTest, DisabledDispatcherDropsEvents) {
  Node* node = addNode(runScene());
  addKeyListener("node", node);
  addKeyListener("fixed", 1);
  dispatcher->setEnabled(false);
  // Events sent while disabled are dropped, not held back: the press after enabling logs each
  // listener once.
  EXPECT_TRUE(pressKey().empty());
  dispatcher->setEnabled(true);
  EXPECT_EQ(pressKey(), (Log{"node", "fixed"}));
}

// With no running scene there is no drawing order to sort by, so the sort stays pending instead of
// being marked as done. It takes place at the first dispatch after a scene runs.
TEST_F(EventTest, WithoutARunningSceneTheSceneGraphSortWaits) {
  Node* first = Node::create();
  Node* second = Node::create();
  addKeyListener("first", first);
  addKeyListener("second", second);
  // Both nodes are outside a running scene, so their listeners are paused and have to be resumed
  // by hand to be heard at all.
  dispatcher->resumeEventListenersForTarget(first);
  dispatcher->resumeEventListenersForTarget(second);
  // Unsorted: registration order.
  EXPECT_EQ(pressKey(), (Log{"first", "second"}));

  engine::Scene* scene = engine::Scene::create();
  // Must come before any frame is drawn: until the nodes have a parent, the pool holds the
  // reference that keeps them alive.
  scene->addChild(first);
  scene->addChild(second);
  director->runWithScene(scene);
  frame();
  EXPECT_EQ(pressKey(), (Log{"second", "first"}));
}

TEST_F(EventTest, ListenerCanBeRemovedAndAddedAgain) {
  auto* listener = addKeyListener("again", 1);
  listener->retain();
  dispatcher->removeEventListener(listener);
  // A removed listener can go through registration again with a priority of its own, and is then
  // called once per press, not twice.
  dispatcher->addEventListenerWithFixedPriority(listener, -1);
  addKeyListener("other", 1);
  EXPECT_EQ(pressKey(), (Log{"again", "other"}));
  listener->release();
}

TEST_F(EventTest, RemoveListenersForTypeCoversTheFiveBuiltInKinds) {
  struct Case {
    EventListener::Type type;
    bool removes;
  };
  const Case cases[] = {{EventListener::Type::TOUCH_ONE_BY_ONE, false},
                        {EventListener::Type::KEYBOARD, true},
                        {EventListener::Type::FOCUS, false},
                        {EventListener::Type::CUSTOM, false},
                        {EventListener::Type::GAME_CONTROLLER, false},
                        {EventListener::Type::MOUSE, false}};
  for (const Case& c : cases) {
    addKeyListener("key", 1);
    dispatcher->removeEventListenersForType(c.type);
    // Key listeners must fall silent for KEYBOARD and for no other type in the table. The cast
    // gives a failing case a number to print, as a scoped enum cannot be streamed directly.
    EXPECT_EQ(pressKey().empty(), c.removes) << static_cast<int>(c.type);
    // Clears the listener that most cases leave behind, so the next turn starts with one; after
    // the KEYBOARD case it finds nothing to remove.
    dispatcher->removeEventListenersForType(EventListener::Type::KEYBOARD);
  }
  // The loop shows MOUSE sparing key listeners; this shows that it does remove a mouse listener.
  auto* mouse = engine::EventListenerMouse::create();
  dispatcher->addEventListenerWithFixedPriority(mouse, 1);
  dispatcher->removeEventListenersForType(EventListener::Type::MOUSE);
  EXPECT_FALSE(mouse->isRegistered());
}

TEST_F(EventTest, ListenerOfAnotherIdRemovedDuringADispatchLeavesAtTheCleanUp) {
  engine::EventListenerCustom* custom =
      dispatcher->addCustomEventListener("other", [this](engine::EventCustom*) { log.push_back("other"); });
  custom->retain();
  addKeyListener("remover", 1)->onKeyPressed = [&](engine::EventKeyboard::KeyCode, engine::Event*) {
    log.push_back("remover");
    // The outer walk is over the keyboard list, yet this removal from another list is put off in
    // the same way, and the registry's reference goes when the outer dispatch ends.
    dispatcher->removeEventListener(custom);
    dispatcher->dispatchCustomEvent("other");  // nested: already unregistered
  };
  EXPECT_EQ(pressKey(), (Log{"remover"}));
  EXPECT_EQ(custom->getReferenceCount(), 2u);  // ours and the pool's
  // Its emptied entry goes at the next clean-up.
  EXPECT_EQ(dispatcher->getListeners("other")->size(), 0u);
  // Pressed for the clean-up at its end. The remover runs again, but `custom` is already
  // unregistered, so removing it changes nothing.
  pressKey();
  EXPECT_FALSE(dispatcher->hasEventListener("other"));
  custom->release();
}

TEST_F(EventTest, AStoppedEventStaysStoppedWhenDispatchedAgain) {
  addKeyListener("first", -1)->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event* event) {
    log.push_back("first");
    event->stopPropagation();
  };
  addKeyListener("second", 1);
  // Built by hand, not through pressKey(), so that one event object goes through two dispatches. A
  // stopped event still reaches the first listener in line, which logs again and stops it again,
  // and "second" is never called.
  engine::EventKeyboard event(engine::EventKeyboard::KeyCode::KEY_A, true);
  dispatcher->dispatchEvent(&event);
  dispatcher->dispatchEvent(&event);
  EXPECT_EQ(log, (Log{"first", "first"}));
}

// The physics contact listeners derive from the custom listener with their own name.
class ContactListener : public engine::EventListenerCustom {
 public:
  explicit ContactListener(Log* log) {
    // The callback keeps the bare pointer, so the log has to outlive the listener.
    init("contact",
         [log](engine::EventCustom* event) { log->push_back("contact " + event->getEventName()); });
  }
};

TEST_F(EventTest, CustomListenerSubclassesRegisterUnderTheirOwnName) {
  auto* contact = new ContactListener(&log);
  dispatcher->addEventListenerWithFixedPriority(contact, 1);
  // Gives up the reference that came with `new`; from here on the registry's reference alone keeps
  // the listener alive.
  contact->release();
  dispatcher->dispatchCustomEvent("contact");
  EXPECT_EQ(log, (Log{"contact contact"}));
}

TEST_F(EventTest, FocusEventsReachFocusListeners) {
  auto* listener = engine::EventListenerFocus::create();
  listener->onFocusChanged = [this](engine::ui::Widget*, engine::ui::Widget*) { log.push_back("focus"); };
  dispatcher->addEventListenerWithFixedPriority(listener, 1);
  // Null widgets are enough, since the callback reads neither and the test is just about delivery.
  engine::EventFocus event(nullptr, nullptr);
  dispatcher->dispatchEvent(&event);
  EXPECT_EQ(log, (Log{"focus"}));
}

TEST_F(EventTest, MouseEventsReachNodeListenersThroughMatchingCameras) {
  engine::Scene* scene = runScene();
  Node* shown = addNode(scene);
  Node* hidden = addNode(scene);
  // Mask 2 and flag 1 share no bit, so no camera shows this node and its listener is skipped. It
  // was added last, so without the camera test the log would read hidden, shown, fixed.
  hidden->setCameraMask(2);  // the default camera's flag is 1
  auto mouseListener = [this](const std::string& name, Node* node, int fixedPriority) {
    auto* listener = engine::EventListenerMouse::create();
    // Copies `name`, because the callback outlives this helper's argument.
    listener->onMouseDown = [this, name](engine::EventMouse*) { log.push_back(name); };
    if (node != nullptr) {
      dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    } else {
      dispatcher->addEventListenerWithFixedPriority(listener, fixedPriority);
    }
  };
  mouseListener("shown", shown, 0);
  mouseListener("hidden", hidden, 0);
  // With no node there is no camera mask to match, so a fixed listener hears the mouse regardless.
  mouseListener("fixed", nullptr, 1);
  engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_DOWN);
  dispatcher->dispatchEvent(&event);
  EXPECT_EQ(log, (Log{"shown", "fixed"}));
}

}  // namespace
}  // namespace enginetest
