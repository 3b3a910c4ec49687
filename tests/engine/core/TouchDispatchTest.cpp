/*
 * Sends touch and mouse events through the dispatcher and compares the order of callbacks, written
 * to a shared log, with the expected one. One-by-one listeners are offered each touch first and
 * may claim or swallow it; all-at-once listeners then get what is left as a group. Later tests add
 * fixed priorities, a second camera and the case of no running scene. The log must be emptied
 * between steps, because each expectation names only the callbacks since the last one.
 */
#include <string>
#include <vector>

#include "EventFixture.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"

namespace enginetest {
namespace {

using engine::EventTouch;
using engine::Node;
using engine::Touch;
using Code = engine::EventTouch::EventCode;

// Indexed by the numeric value of the event code, so the order must match the enumerators.
const char* const kPhase[] = {"began", "moved", "ended", "cancelled"};

// Builds listeners that log what they receive, on top of a running scene. Listeners are told apart
// in the log by the name passed to the helper that creates them.
class TouchDispatchTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    scene = runScene();
    // The touches get ids 0 to 2. They are fixture members, so each keeps its address through a
    // whole gesture, which matters because claims are tied to the object.
    for (int i = 0; i < 3; ++i) touch[i].setTouchInfo(i, 10.0f * i, 20.0f);
  }

  void send(Code code, const std::vector<Touch*>& touches) {
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    // Dispatch calls the listeners before it returns, so an event on the stack is enough and the
    // log can be checked right after.
    dispatcher->dispatchEvent(&event);
  }

  // Logs "name:phase:id" for every callback; claims when `claim` says so.
  engine::EventListenerTouchOneByOne* oneByOne(const std::string& name, bool claim, bool swallow) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // Captures the name by value because the callback outlives this call. The touch is logged
    // before the claim is returned, so refused touches appear in the log too.
    listener->onTouchBegan = [this, name, claim](Touch* t, engine::Event*) {
      note(name, Code::BEGAN, std::to_string(t->getId()));
      return claim;
    };
    // Makes one callback for each later phase, with the code baked in. These phases return
    // nothing: whether a listener sees them was settled by its answer to began.
    auto later = [this, name](Code code) {
      return [this, name, code](Touch* t, engine::Event*) { note(name, code, std::to_string(t->getId())); };
    };
    listener->onTouchMoved = later(Code::MOVED);
    listener->onTouchEnded = later(Code::ENDED);
    listener->onTouchCancelled = later(Code::CANCELLED);
    return listener;
  }

  // Logs "name:phase:id,id,..." for every callback.
  engine::EventListenerTouchAllAtOnce* allAtOnce(const std::string& name) {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    auto callback = [this, name](Code code) {
      return [this, name, code](const std::vector<Touch*>& touches, engine::Event*) {
        std::string ids;
        // Touches 0 and 2 in one callback become "0,2", so the log shows whether they arrived
        // together or in separate calls.
        for (Touch* t : touches) ids += (ids.empty() ? "" : ",") + std::to_string(t->getId());
        note(name, code, ids);
      };
    };
    listener->onTouchesBegan = callback(Code::BEGAN);
    listener->onTouchesMoved = callback(Code::MOVED);
    listener->onTouchesEnded = callback(Code::ENDED);
    listener->onTouchesCancelled = callback(Code::CANCELLED);
    return listener;
  }

  // Returns the listener with its own type, so a test can register it and still reach its
  // callbacks and claimed touches.
  template <class Listener>
  Listener* onNode(Listener* listener, Node* node) {
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  void note(const std::string& name, Code code, const std::string& ids) {
    log.push_back(name + ":" + kPhase[static_cast<int>(code)] + ":" + ids);
  }

  // Hands over the log and leaves it empty, so the next expectation starts from nothing.
  Log take() {
    Log taken;
    taken.swap(log);
    return taken;
  }

  engine::Scene* scene = nullptr;
  Touch touch[3];
};

TEST_F(TouchDispatchTest, SwallowedTouchIsWithheldFromAllAtOnceListeners) {
  Node* node = addNode(scene);
  onNode(oneByOne("one", true, true), node);
  onNode(allAtOnce("all"), node);

  // Claimed and swallowed at began, the touch is withheld from the all-at-once listener in the
  // moved and ended phases as well.
  send(Code::BEGAN, {&touch[0]});
  send(Code::MOVED, {&touch[0]});
  send(Code::ENDED, {&touch[0]});
  EXPECT_EQ(take(), (Log{"one:began:0", "one:moved:0", "one:ended:0"}));

  // With every touch swallowed, nothing is left for them.
  send(Code::BEGAN, {&touch[1], &touch[2]});
  EXPECT_EQ(take(), (Log{"one:began:1", "one:began:2"}));
}

TEST_F(TouchDispatchTest, UnclaimedTouchesReachAllAtOnceListenersTogether) {
  Node* node = addNode(scene);
  auto* one = oneByOne("one", true, true);
  // Replaces only the began callback; the moved, ended and cancelled ones from the helper still
  // log.
  one->onTouchBegan = [this](Touch* t, engine::Event*) {
    note("one", Code::BEGAN, std::to_string(t->getId()));
    return t->getId() == 1;  // claims only the middle touch
  };
  onNode(one, node);
  onNode(allAtOnce("all"), node);
  send(Code::BEGAN, {&touch[0], &touch[1], &touch[2]});
  EXPECT_EQ(take(), (Log{"one:began:0", "one:began:1", "one:began:2", "all:began:0,2"}));
  // The split made at began holds: touch 1 goes to its claimer alone, while 0 and 2 still travel
  // together.
  send(Code::MOVED, {&touch[0], &touch[1], &touch[2]});
  EXPECT_EQ(take(), (Log{"one:moved:1", "all:moved:0,2"}));
}

TEST_F(TouchDispatchTest, SwallowedTouchIsWithheldFromLaterOneByOneListeners) {
  onNode(oneByOne("below", true, false), addNode(scene));
  // Added to the scene later, this sibling is on top and is offered the touch first. The one below
  // is never asked, so it holds no claim and gets no ended either.
  onNode(oneByOne("top", true, true), addNode(scene));
  send(Code::BEGAN, {&touch[0]});
  send(Code::ENDED, {&touch[0]});
  EXPECT_EQ(take(), (Log{"top:began:0", "top:ended:0"}));
}

TEST_F(TouchDispatchTest, ClaimWithoutSwallowLetsTheTouchPassOn) {
  // Claiming and swallowing are separate choices: without swallowing, both listeners claim the
  // same touch and both follow it to its end, the top one first in every phase.
  onNode(oneByOne("below", true, false), addNode(scene));
  onNode(oneByOne("top", true, false), addNode(scene));
  send(Code::BEGAN, {&touch[0]});
  send(Code::MOVED, {&touch[0]});
  send(Code::ENDED, {&touch[0]});
  EXPECT_EQ(take(), (Log{"top:began:0", "below:began:0", "top:moved:0", "below:moved:0", "top:ended:0",
                         "below:ended:0"}));
}

TEST_F(TouchDispatchTest, OnlyListenersThatClaimedATouchObjectSeeItsLaterPhases) {
  auto* refused = onNode(oneByOne("refused", false, false), addNode(scene));
  send(Code::BEGAN, {&touch[0]});
  // Would claim any touch, but it is registered after began and so was never offered this one. The
  // moved and cancelled phases pass it by.
  auto* late = onNode(oneByOne("late", true, false), addNode(scene));
  send(Code::MOVED, {&touch[0]});
  send(Code::CANCELLED, {&touch[0]});
  EXPECT_EQ(take(), (Log{"refused:began:0"}));
  EXPECT_TRUE(refused->getClaimedTouches().empty());
  EXPECT_TRUE(late->getClaimedTouches().empty());
}

TEST_F(TouchDispatchTest, NewTouchObjectWithAClaimedIdReachesOnlyAllAtOnceListeners) {
  Node* node = addNode(scene);
  auto* one = onNode(oneByOne("one", true, false), node);
  onNode(allAtOnce("all"), node);
  send(Code::BEGAN, {&touch[0]});
  EXPECT_EQ(take(), (Log{"one:began:0", "all:began:0"}));

  Touch impostor;
  impostor.setTouchInfo(0, 1.0f, 1.0f);
  // Same id, different object: the claim is not matched, so only the all-at-once listener hears of
  // it, and the claim on the original stays until that object itself ends.
  send(Code::ENDED, {&impostor});
  EXPECT_EQ(take(), (Log{"all:ended:0"}));
  EXPECT_EQ(one->getClaimedTouches(), (std::vector<Touch*>{&touch[0]}));
  send(Code::ENDED, {&touch[0]});
  EXPECT_TRUE(one->getClaimedTouches().empty());
}

TEST_F(TouchDispatchTest, BeganCallbackThatUnregistersItsListenerNeitherClaimsNorSwallows) {
  Node* node = addNode(scene);
  onNode(oneByOne("below", true, false), node);
  auto* quitter = oneByOne("quitter", true, true);
  quitter->onTouchBegan = [this, quitter](Touch*, engine::Event*) {
    log.push_back("quitter");
    // Removing the listener from inside its own callback overrides the true it then returns: the
    // touch is not recorded as claimed and still reaches the listener below.
    dispatcher->removeEventListener(quitter);
    return true;
  };
  onNode(quitter, addNode(scene));
  send(Code::BEGAN, {&touch[0]});
  EXPECT_EQ(take(), (Log{"quitter", "below:began:0"}));
  EXPECT_TRUE(quitter->getClaimedTouches().empty());
}

TEST_F(TouchDispatchTest, StopPropagationEndsTheWholeEventAndCleansUpOnce) {
  Node* node = addNode(scene);
  onNode(allAtOnce("all"), node);
  auto* stopper = oneByOne("stopper", false, false);
  stopper->onTouchBegan = [this, node](Touch* t, engine::Event* event) {
    note("stopper", Code::BEGAN, std::to_string(t->getId()));
    // Registered in the middle of a dispatch, so it takes no part in the current event; nothing
    // from it appears in the log.
    onNode(oneByOne("added", true, false), node);
    event->stopPropagation();
    return false;
  };
  onNode(stopper, node);
  send(Code::BEGAN, {&touch[0], &touch[1]});
  // Stopping at touch 0 also ends the event for touch 1 and for the all-at-once listener, which
  // would normally come afterwards.
  EXPECT_EQ(take(), (Log{"stopper:began:0"}));

  // The listener added during the stopped event was added once, at its clean-up.
  ASSERT_NE(dispatcher->getListeners(engine::EventListenerTouchOneByOne::LISTENER_ID), nullptr);
  // Two are the stopper and the added one. A clean-up that ran twice could insert the new listener
  // again and give 3.
  EXPECT_EQ(dispatcher->getListeners(engine::EventListenerTouchOneByOne::LISTENER_ID)->size(), 2u);
}

TEST_F(TouchDispatchTest, StopInAllAtOnceListenerSkipsTheRest) {
  Node* node = addNode(scene);
  // Sits on the node added last, so it is called before the listener on the earlier node and can
  // cut that one off.
  auto* stopper = onNode(allAtOnce("stopper"), addNode(scene));
  stopper->onTouchesBegan = [this](const std::vector<Touch*>&, engine::Event* event) {
    log.push_back("stopper");
    event->stopPropagation();
  };
  onNode(allAtOnce("below"), node);
  send(Code::BEGAN, {&touch[0]});
  EXPECT_EQ(take(), (Log{"stopper"}));
}

TEST_F(TouchDispatchTest, FixedPriorityTouchListenersSurroundTheSceneGraphOnes) {
  Node* node = addNode(scene);
  // Registered in an order unlike the expected one, so the result can only come from the
  // priorities: -5 runs before the scene graph listeners and 5 after them.
  dispatcher->addEventListenerWithFixedPriority(oneByOne("after", false, false), 5);
  dispatcher->addEventListenerWithFixedPriority(oneByOne("before", false, false), -5);
  onNode(oneByOne("node", false, false), node);
  send(Code::BEGAN, {&touch[0]});
  EXPECT_EQ(take(), (Log{"before:began:0", "node:began:0", "after:began:0"}));
}

// A second camera above the default one; the default camera's flag is 1.
class TwoCameraTouchTest : public TouchDispatchTest {
 protected:
  void SetUp() override {
    TouchDispatchTest::SetUp();
    second = engine::Camera::create();
    // Flags are bits matched against a node's camera mask: a mask of 1 selects the default camera,
    // 2 this one, and 3 both. The greater depth puts this camera on top.
    second->setCameraFlag(2);
    second->setDepth(1);
    scene->addChild(second);
    // Without both cameras in the scene, the expectations about their order would mean nothing, so
    // the set-up stops here.
    ASSERT_EQ(scene->getCameras().size(), 2u);
  }

  engine::Camera* second = nullptr;
};

TEST_F(TwoCameraTouchTest, NodeSeenByBothCamerasIsOfferedTheTouchOncePerCameraTopCameraFirst) {
  Node* both = addNode(scene);
  // 3 = 1 | 2, so the node is shown by both cameras.
  both->setCameraMask(3);
  std::vector<engine::Camera*> cameras;
  auto* listener = onNode(oneByOne("both", false, false), both);
  // Refuses the touch, so the pass for the next camera goes ahead and offers it again. The
  // visiting camera tells the two calls apart.
  listener->onTouchBegan = [&](Touch*, engine::Event*) {
    cameras.push_back(engine::Camera::getVisitingCamera());
    return false;
  };
  send(Code::BEGAN, {&touch[0]});
  EXPECT_EQ(cameras, (std::vector<engine::Camera*>{second, scene->getDefaultCamera()}));
  // The visiting camera is set only for the length of a pass and must be cleared afterwards, or
  // later code would take the dispatch's camera for its own.
  EXPECT_EQ(engine::Camera::getVisitingCamera(), nullptr);
}

TEST_F(TwoCameraTouchTest, EachNodeIsReachedOnlyThroughCamerasThatShowIt) {
  Node* onFirst = addNode(scene);
  Node* onSecond = addNode(scene);
  Node* onNone = addNode(scene);
  onSecond->setCameraMask(2);
  // 4 shares no bit with flag 1 or 2, so no camera shows this node and its listener stays silent.
  onNone->setCameraMask(4);
  onNode(oneByOne("first", false, false), onFirst);
  onNode(oneByOne("second", false, false), onSecond);
  onNode(oneByOne("none", false, false), onNone);
  send(Code::BEGAN, {&touch[0]});
  // The top camera's pass comes first, whatever the drawing order says.
  EXPECT_EQ(take(), (Log{"second:began:0", "first:began:0"}));

  // A hidden camera gets no pass of its own, so the node that only it showed drops out while the
  // other is still reached.
  second->setVisible(false);
  send(Code::BEGAN, {&touch[1]});
  EXPECT_EQ(take(), (Log{"first:began:1"}));
}

TEST_F(TwoCameraTouchTest, SwallowUnderTheTopCameraHidesTheTouchFromTheCameraBelow) {
  Node* both = addNode(scene);
  both->setCameraMask(3);
  // The mask would allow two calls. Swallowing in the top camera's pass takes the touch out of the
  // pass below, leaving one.
  onNode(oneByOne("both", true, true), both);
  send(Code::BEGAN, {&touch[0]});
  EXPECT_EQ(take(), (Log{"both:began:0"}));
}

TEST_F(TwoCameraTouchTest, MouseEventsWalkTheCamerasToo) {
  Node* both = addNode(scene);
  both->setCameraMask(3);
  auto* listener = engine::EventListenerMouse::create();
  // Mouse events have no claim step, so the listener is called once for each camera that shows its
  // node, the top one first.
  listener->onMouseMove = [this](engine::EventMouse*) {
    log.push_back(engine::Camera::getVisitingCamera() == second ? "second" : "default");
  };
  dispatcher->addEventListenerWithSceneGraphPriority(listener, both);
  engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_MOVE);
  dispatcher->dispatchEvent(&event);
  EXPECT_EQ(take(), (Log{"second", "default"}));
}

// Without a running scene, only fixed-priority listeners receive pointer input.
class NoSceneTouchTest : public EventTest {};

TEST_F(NoSceneTouchTest, SceneGraphListenersGetNothingFixedOnesStillDo) {
  Node* node = Node::create();
  // The node has no parent to own it, so the test holds a reference until the release at the end.
  node->retain();
  auto* bound = engine::EventListenerTouchOneByOne::create();
  bound->onTouchBegan = [this](Touch*, engine::Event*) {
    log.push_back("bound");
    return false;
  };
  dispatcher->addEventListenerWithSceneGraphPriority(bound, node);
  // Resumed by hand because the node never enters a running scene. Its listeners are then silent
  // for lack of a scene and not because they are paused.
  dispatcher->resumeEventListenersForTarget(node);
  auto* fixed = engine::EventListenerTouchOneByOne::create();
  fixed->onTouchBegan = [this](Touch*, engine::Event*) {
    log.push_back("fixed");
    return false;
  };
  dispatcher->addEventListenerWithFixedPriority(fixed, 1);
  auto* mouse = engine::EventListenerMouse::create();
  mouse->onMouseDown = [this](engine::EventMouse*) { log.push_back("mouse"); };
  dispatcher->addEventListenerWithSceneGraphPriority(mouse, node);
  // Repeated for the mouse listener, which was added after the first resume.
  dispatcher->resumeEventListenersForTarget(node);

  Touch touch;
  touch.setTouchInfo(0, 1.0f, 2.0f);
  EventTouch event;
  // No event code is set, so the expected began callback relies on a new event starting in that
  // phase.
  event.setTouches({&touch});
  dispatcher->dispatchEvent(&event);
  engine::EventMouse down(engine::EventMouse::MouseEventType::MOUSE_DOWN);
  dispatcher->dispatchEvent(&down);
  // Neither scene graph listener ran, for touch or mouse. The fixed one did, since its place in
  // the order does not depend on a scene.
  EXPECT_EQ(log, (Log{"fixed"}));
  node->release();
}

}  // namespace
}  // namespace enginetest
