/*
 * Checks the listener kinds of the event system from creation to delivery, using a real dispatcher
 * instead of calling the adapters by hand. A test creates a listener, assigns callbacks that write
 * into the shared log or a local variable, and passes it with an event to the helper that
 * registers, dispatches and removes it. Because dispatching is synchronous, the result can be
 * compared right after the call. Table-driven tests cover what differs between kinds: type number,
 * listener ID and the callbacks needed before a listener counts as available. The cloning tests
 * separate what a copy takes over from what belongs to its registration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Controller.h"
#include "engine/base/EventAcceleration.h"
#include "engine/base/EventController.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerFocus.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventTouch.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Touch.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A dispatcher of its own, without a director: fixed-priority listeners need
// no scene, so each adapter is reached the way the engine reaches it.
class EventListenerTest : public ::testing::Test {
 protected:
  // The fixture owns the reference that new gives it and hands it back in TearDown. The dispatcher
  // is enabled explicitly, since no director is there to do it.
  void SetUp() override {
    dispatcher = new EventDispatcher();
    dispatcher->setEnabled(true);
  }
  // The dispatcher goes first, while the listeners it may still refer to are kept alive by the
  // pool. Destroying the pool afterwards drops the autoreleased listeners, so none carry over into
  // the next test.
  void TearDown() override {
    dispatcher->release();
    PoolManager::destroyInstance();
  }

  // Registers, dispatches and removes in one go, so the same listener can be delivered to
  // repeatedly with different events. The pool is not emptied during a test, which keeps the
  // listener valid after its removal. A failed ASSERT_TRUE leaves only this helper, not the
  // calling test; the event is then not dispatched and the missing log entry shows up in the
  // caller.
  void deliver(EventListener* listener, Event* event) {
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    ASSERT_TRUE(listener->isRegistered());
    dispatcher->dispatchEvent(event);
    dispatcher->removeEventListener(listener);
  }

  // Created anew for each test, so no registration leaks from one test into another.
  EventDispatcher* dispatcher = nullptr;
  // Callbacks append here and tests compare the whole log, which catches a wrong order or an extra
  // call as well as a missing one.
  Log log;
};

// One row of the table below. The type is a plain int so that the enum's numeric value is pinned,
// not just its name.
struct Kind {
  const char* name;
  // A factory rather than a finished listener: creation then happens inside the loop, under the
  // trace that names the row.
  std::function<EventListener*()> make;
  int type;
  std::string listenerID;
};

// Every row must report its own type and ID, while the remaining state is the same for all kinds.
// For the custom kind the listener ID is the event name passed to create, here my_event.
TEST_F(EventListenerTest, EachKindHasItsTypeAndListenerIdAndStartsEnabledAndUnregistered) {
  const Kind kinds[] = {
      {"one by one", [] { return EventListenerTouchOneByOne::create(); }, 1, "__engine_touch_one_by_one"},
      {"all at once", [] { return EventListenerTouchAllAtOnce::create(); }, 2, "__engine_touch_all_at_once"},
      {"keyboard", [] { return EventListenerKeyboard::create(); }, 3, "__engine_keyboard"},
      {"mouse", [] { return EventListenerMouse::create(); }, 4, "__engine_mouse"},
      {"acceleration", [] { return EventListenerAcceleration::create(nullptr); }, 5, "__engine_acceleration"},
      {"focus", [] { return EventListenerFocus::create(); }, 6, "__engine_focus_event"},
      {"controller", [] { return EventListenerController::create(); }, 7, "__engine_controller"},
      {"custom", [] { return EventListenerCustom::create("my_event", [](EventCustom*) {}); }, 8, "my_event"},
  };
  for (const Kind& kind : kinds) {
    // Adds the row's name to any failure message, since the expectations are shared by all rows.
    SCOPED_TRACE(kind.name);
    EventListener* listener = kind.make();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(static_cast<int>(listener->getType()), kind.type);
    EXPECT_EQ(listener->getListenerID(), kind.listenerID);
    EXPECT_TRUE(listener->isEnabled());
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_FALSE(listener->isPaused());
    EXPECT_EQ(listener->getFixedPriority(), 0);
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    // Created autoreleased: the pool holds the only reference.
    EXPECT_EQ(listener->getReferenceCount(), 1u);
  }
}

// Pairs a way to build a listener with the answer expected from checkAvailable.
struct AvailabilityCase {
  const char* name;
  std::function<EventListener*()> make;
  bool available;
};

// The kinds differ in strictness. One by one needs onTouchBegan in particular; for all at once and
// keyboard the rows show that a single callback is enough. Mouse, acceleration and controller
// listeners are available even with nothing assigned.
TEST_F(EventListenerTest, AvailabilityFollowsTheCallbacksEachKindNeeds) {
  // Sets the other three callbacks in both variants, so the result can depend on onTouchBegan
  // alone.
  auto oneByOne = [](bool began) {
    auto* listener = EventListenerTouchOneByOne::create();
    if (began) listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = listener->onTouchEnded = listener->onTouchCancelled = [](Touch*, Event*) {};
    return listener;
  };
  const AvailabilityCase cases[] = {
      {"one by one without began", [&] { return oneByOne(false); }, false},
      {"one by one with began", [&] { return oneByOne(true); }, true},
      {"all at once without callbacks", [] { return EventListenerTouchAllAtOnce::create(); }, false},
      {"all at once with only cancelled",
       [] {
         auto* listener = EventListenerTouchAllAtOnce::create();
         listener->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
         return listener;
       },
       true},
      {"keyboard without callbacks", [] { return EventListenerKeyboard::create(); }, false},
      {"keyboard with released",
       [] {
         auto* listener = EventListenerKeyboard::create();
         listener->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
         return listener;
       },
       true},
      {"mouse without callbacks", [] { return EventListenerMouse::create(); }, true},
      {"acceleration without callback", [] { return EventListenerAcceleration::create(nullptr); }, true},
      {"focus without callback", [] { return EventListenerFocus::create(); }, false},
      {"controller", [] { return EventListenerController::create(); }, true},
      {"custom with empty callback", [] { return EventListenerCustom::create("x", nullptr); }, false},
      {"custom with callback", [] { return EventListenerCustom::create("x", [](EventCustom*) {}); }, true},
  };
  for (const AvailabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make()->checkAvailable(), c.available);
  }
}

// The copy must take over the callbacks, the swallow flag and the claimed touches, but start with
// fresh registration state. The original is therefore given values that differ from the defaults:
// priority 4, paused and disabled.
TEST_F(EventListenerTest, OneByOneCloneKeepsCallbacksSwallowAndClaimedTouchesButNotDispatcherState) {
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch*, Event*) {
    log.push_back("began");
    return true;
  };
  listener->setSwallowTouches(true);
  Touch touch;
  touch.setTouchInfo(0, 1, 1);
  // No event code is set, so the test relies on a new EventTouch being delivered as a began event.
  EventTouch began;
  began.setTouches({&touch});
  dispatcher->addEventListenerWithFixedPriority(listener, 4);
  dispatcher->dispatchEvent(&began);
  // The touch is claimed because onTouchBegan returned true for it. ASSERT stops here if that
  // fails, as the later comparison of claimed touches would mean nothing.
  ASSERT_EQ(listener->getClaimedTouches(), (std::vector<Touch*>{&touch}));
  listener->setPaused(true);
  listener->setEnabled(false);
  // Drops the entry from the dispatch above, so that the single "began" expected below can come
  // only from the copy.
  log.clear();

  EventListenerTouchOneByOne* copy = listener->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isSwallowTouches());
  EXPECT_EQ(copy->getClaimedTouches(), (std::vector<Touch*>{&touch}));
  EXPECT_TRUE(copy->onTouchBegan(&touch, nullptr));
  EXPECT_EQ(log, (Log{"began"}));
  EXPECT_FALSE(copy->isRegistered());
  EXPECT_FALSE(copy->isPaused());
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_EQ(copy->getFixedPriority(), 0);
  // The clone is autoreleased like a created listener; the caller holds no reference of its own.
  EXPECT_EQ(copy->getReferenceCount(), 1u);
}

// Only the clones are used, never the originals, so an entry in the log proves that the callback
// was copied.
TEST_F(EventListenerTest, ClonesCarryTheirCallbacks) {
  auto* keyboard = EventListenerKeyboard::create();
  keyboard->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { log.push_back("released"); };
  auto* custom = EventListenerCustom::create("named", [this](EventCustom*) { log.push_back("custom"); });
  auto* focus = EventListenerFocus::create();
  focus->onFocusChanged = [this](ui::Widget*, ui::Widget*) { log.push_back("focus"); };
  auto* allAtOnce = EventListenerTouchAllAtOnce::create();
  allAtOnce->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { log.push_back("ended"); };
  auto* mouse = EventListenerMouse::create();
  mouse->onMouseUp = [this](EventMouse*) { log.push_back("up"); };

  EventKeyboard release(EventKeyboard::KeyCode::KEY_A, false);
  deliver(keyboard->clone(), &release);
  EventCustom named("named");
  EventListenerCustom* customCopy = custom->clone();
  EXPECT_EQ(customCopy->getListenerID(), "named");
  deliver(customCopy, &named);
  EventFocus change(nullptr, nullptr);
  deliver(focus->clone(), &change);
  // Called directly, without a dispatch, because only the presence of the copied callback matters
  // here.
  allAtOnce->clone()->onTouchesEnded({}, nullptr);
  EventMouse up(EventMouse::MouseEventType::MOUSE_UP);
  deliver(mouse->clone(), &up);
  EXPECT_EQ(log, (Log{"released", "custom", "focus", "ended", "up"}));
  // Controller listeners do not support cloning and answer with null, so callers that clone an
  // arbitrary listener must check the result.
  EXPECT_EQ(EventListenerController::create()->clone(), nullptr);
}

// The same listener is delivered to three times. The second delivery logs nothing; the third
// succeeds after onKeyReleased is assigned, which shows that the callback is looked up at delivery
// and not fixed at creation.
TEST_F(EventListenerTest, KeyboardAdapterPicksPressOrReleaseAndReadsCallbacksAssignedLater) {
  auto* listener = EventListenerKeyboard::create();
  listener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
    log.push_back("pressed " + std::to_string(static_cast<int>(code)));
  };
  EventKeyboard press(EventKeyboard::KeyCode::KEY_ENTER, true);
  EventKeyboard release(EventKeyboard::KeyCode::KEY_ENTER, false);
  deliver(listener, &press);
  deliver(listener, &release);  // no release callback yet
  listener->onKeyReleased = [this](EventKeyboard::KeyCode, Event* event) {
    log.push_back(static_cast<EventKeyboard*>(event)->isPressed() ? "?" : "released");
  };
  deliver(listener, &release);
  EXPECT_EQ(log, (Log{"pressed 164", "released"}));
}

TEST_F(EventListenerTest, MouseAdapterDispatchesByEventType) {
  auto* listener = EventListenerMouse::create();
  listener->onMouseDown = [this](EventMouse*) { log.push_back("down"); };
  listener->onMouseUp = [this](EventMouse*) { log.push_back("up"); };
  listener->onMouseMove = [this](EventMouse*) { log.push_back("move"); };
  listener->onMouseScroll = [this](EventMouse*) { log.push_back("scroll"); };
  // Seven numbers go in and exactly four entries come out, so values without a matching callback
  // are dropped silently.
  for (int type : {0, 1, 2, 3, 4, 5, -1}) {
    EventMouse event(static_cast<EventMouse::MouseEventType>(type));
    deliver(listener, &event);
  }
  EXPECT_EQ(log, (Log{"down", "up", "move", "scroll"}));

  // Empty callbacks are skipped.
  EventMouse down(EventMouse::MouseEventType::MOUSE_DOWN);
  // A mouse listener registers even without callbacks, so the adapter really is reached and has to
  // test for an empty callback before calling it.
  deliver(EventListenerMouse::create(), &down);
}

TEST_F(EventListenerTest, FocusAdapterPassesLosingThenGettingWidget) {
  // Made-up addresses that serve as two distinguishable tags. They are only compared and must
  // never be dereferenced.
  auto* losing = reinterpret_cast<ui::Widget*>(0x1);
  auto* getting = reinterpret_cast<ui::Widget*>(0x2);
  std::vector<ui::Widget*> seen;
  auto* listener = EventListenerFocus::create();
  listener->onFocusChanged = [&](ui::Widget* lose, ui::Widget* get) { seen = {lose, get}; };
  EventFocus event(losing, getting);
  deliver(listener, &event);
  EXPECT_EQ(seen, (std::vector<ui::Widget*>{losing, getting}));
}

// 0.5 is exact in binary floating point, so comparing with EXPECT_EQ needs no tolerance. The
// variable starts at 0, which would reveal a callback that never ran.
TEST_F(EventListenerTest, AccelerationAdapterPassesTheReading) {
  double seenX = 0;
  auto* listener = EventListenerAcceleration::create([&](Acceleration* acc, Event*) { seenX = acc->x; });
  EventAcceleration event(Acceleration{0.5, 0, 0, 0});
  deliver(listener, &event);
  EXPECT_EQ(seenX, 0.5);
  deliver(EventListenerAcceleration::create(nullptr), &event);  // an empty callback is a no-op
}

// Listener and event must share the name "x" to meet. Comparing addresses shows that the callback
// gets the dispatched event itself, not a copy.
TEST_F(EventListenerTest, CustomAdapterPassesTheEvent) {
  EventCustom* seen = nullptr;
  auto* listener = EventListenerCustom::create("x", [&](EventCustom* event) { seen = event; });
  EventCustom event("x");
  deliver(listener, &event);
  EXPECT_EQ(seen, &event);
}

// A button event carries only the key code; whether it means down, repeat or up is worked out from
// the controller's current and previous key status. For key 9 the statuses true, true, false,
// false give down, repeat, up and then nothing.
TEST_F(EventListenerTest, ControllerAdapterTellsConnectionsPressesReleasesRepeatsAndAxes) {
  auto* listener = EventListenerController::create();
  listener->onConnected = [this](Controller*, Event*) { log.push_back("connected"); };
  listener->onDisconnected = [this](Controller*, Event*) { log.push_back("disconnected"); };
  // Builds a callback with its own prefix. Capturing the bare pointer is enough because the
  // prefixes are string literals, which live as long as the program.
  auto keyLogger = [this](const char* what) {
    return [this, what](Controller*, int keyCode, Event*) { log.push_back(what + std::to_string(keyCode)); };
  };
  listener->onKeyDown = keyLogger("down ");
  listener->onKeyUp = keyLogger("up ");
  listener->onKeyRepeat = keyLogger("repeat ");
  listener->onAxisEvent = keyLogger("axis ");

  Controller controller;
  EventController connect(&controller, true);
  EventController disconnect(&controller, false);
  EventController button(EventController::ControllerEventType::BUTTON_STATUS_CHANGED, &controller, 9);
  EventController axis(EventController::ControllerEventType::AXIS_STATUS_CHANGED, &controller, 2);
  deliver(listener, &connect);
  // The status must be set before each delivery, even when the value stays the same, because
  // setting it also moves the old status into the previous one. That is how the second true
  // becomes a repeat.
  controller.setKeyStatus(9, true);
  deliver(listener, &button);
  controller.setKeyStatus(9, true);
  deliver(listener, &button);
  controller.setKeyStatus(9, false);
  deliver(listener, &button);
  controller.setKeyStatus(9, false);
  deliver(listener, &button);  // up before and now: nothing
  deliver(listener, &axis);
  deliver(listener, &disconnect);
  EXPECT_EQ(log, (Log{"connected", "down 9", "repeat 9", "up 9", "axis 2", "disconnected"}));
}

}  // namespace
}  // namespace engine
