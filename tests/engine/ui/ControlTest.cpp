// Control: dispatch of bit-mask events to target-action pairs, removal,
// state and the base control's touch handling.
#include "ControlFixture.h"
#include "engine/extension/Control.h"
#include "engine/extension/Invocation.h"

namespace uitest {
namespace {

using engine::extension::Control;
using engine::extension::ControlEvent;
using engine::extension::controlHandler;
using engine::extension::Invocation;

// Both handlers are converted to the common handler type once, as removal compares the action with
// the registered one. In the lists below a negative number comes from kOnOther, so -1 is
// TOUCH_DOWN heard by onOther.
const auto kOnEvent = controlHandler(&EventProbe::onEvent);
const auto kOnOther = controlHandler(&EventProbe::onOther);

TEST_F(ControlTest, AMaskIsSentFromTheLowestBitUpInRegistrationOrder) {
  Control* control = Control::create();
  ASSERT_NE(control, nullptr);
  EventProbe probe;
  // One registration for two bits acts as one for each: the handler is called once per bit and is
  // given that single bit, 1 or 256, never the mask 257.
  control->addTargetWithActionForControlEvents(&probe, kOnEvent,
                                               ControlEvent::VALUE_CHANGED | ControlEvent::TOUCH_DOWN);
  control->addTargetWithActionForControlEvents(&probe, kOnOther, ControlEvent::TOUCH_DOWN);

  control->sendActionsForControlEvents(ControlEvent::VALUE_CHANGED | ControlEvent::TOUCH_DOWN);
  // Bit 1 goes out first, to onEvent and then onOther as they were registered, and bit 256
  // follows, for which only onEvent is registered.
  EXPECT_EQ(probe.heard, (std::vector<int>{1, -1, 256}));
  EXPECT_EQ(probe.senders.front(), control);

  probe.heard.clear();
  control->sendActionsForControlEvents(ControlEvent::VALUE_CHANGED);
  EXPECT_EQ(probe.heard, (std::vector<int>{256}));

  // The same pair registered twice is called twice.
  probe.heard.clear();
  // This adds a second VALUE_CHANGED entry beside the one from the mask above; registrations
  // aren't checked for duplicates.
  control->addTargetWithActionForControlEvents(&probe, kOnEvent, ControlEvent::VALUE_CHANGED);
  control->sendActionsForControlEvents(ControlEvent::VALUE_CHANGED);
  EXPECT_EQ(probe.heard, (std::vector<int>{256, 256}));
}

TEST_F(ControlTest, RemovalMatchesByTargetAndActionWhereGiven) {
  Control* control = Control::create();
  EventProbe probe, other;
  const ControlEvent both = ControlEvent::VALUE_CHANGED | ControlEvent::TOUCH_DOWN;
  // Leaves three entries under each of the two bits, in this order: probe with onEvent, probe with
  // onOther, other with onEvent.
  auto registerAll = [&] {
    control->addTargetWithActionForControlEvents(&probe, kOnEvent, both);
    control->addTargetWithActionForControlEvents(&probe, kOnOther, both);
    control->addTargetWithActionForControlEvents(&other, kOnEvent, both);
  };
  // Clears both lists before sending, so each check sees one round and shows which registrations
  // are left.
  auto sendBoth = [&] {
    probe.heard.clear();
    other.heard.clear();
    control->sendActionsForControlEvents(both);
  };

  registerAll();
  // A null action removes every registration of that target for the bits given.
  control->removeTargetWithActionForControlEvents(&probe, nullptr, ControlEvent::VALUE_CHANGED);
  sendBoth();
  // Both of the probe's actions are gone for bit 256 but stay for bit 1, and the other target
  // keeps its two entries.
  EXPECT_EQ(probe.heard, (std::vector<int>{1, -1}));
  EXPECT_EQ(other.heard, (std::vector<int>{1, 256}));

  // Target and action both given: only that pair goes.
  control->removeTargetWithActionForControlEvents(&probe, kOnOther, ControlEvent::TOUCH_DOWN);
  sendBoth();
  EXPECT_EQ(probe.heard, (std::vector<int>{1}));

  // A pair never registered changes nothing; neither given empties the lists.
  control->removeTargetWithActionForControlEvents(&other, kOnOther, both);
  sendBoth();
  // The other target was registered with onEvent alone, so asking to remove its onOther entry must
  // not match on the target by itself.
  EXPECT_EQ(other.heard, (std::vector<int>{1, 256}));
  control->removeTargetWithActionForControlEvents(nullptr, nullptr, both);
  sendBoth();
  EXPECT_TRUE(probe.heard.empty());
  EXPECT_TRUE(other.heard.empty());
}

// Removes its own registration, and registers another, while the event is sent.
class SelfRemovingProbe : public EventProbe {
 public:
  void onceOnly(engine::Ref* sender, ControlEvent event) {
    heard.push_back(static_cast<int>(event));
    // The sender is the control that is sending, which lets the handler reach the registrations
    // without holding a pointer to it.
    auto* control = static_cast<Control*>(sender);
    // The event received is the single bit being sent, so this edits the very list that the
    // control is working through.
    control->removeTargetWithActionForControlEvents(this, controlHandler(&SelfRemovingProbe::onceOnly),
                                                    event);
    control->addTargetWithActionForControlEvents(this, kOnOther, event);
  }
};

TEST_F(ControlTest, HandlersMayChangeTheRegistrationsOfTheEventBeingSent) {
  Control* control = Control::create();
  SelfRemovingProbe probe;
  control->addTargetWithActionForControlEvents(&probe, controlHandler(&SelfRemovingProbe::onceOnly),
                                               ControlEvent::VALUE_CHANGED);
  control->addTargetWithActionForControlEvents(&probe, kOnEvent, ControlEvent::VALUE_CHANGED);
  // The first handler removes itself and appends kOnOther. Walking the live list could skip
  // kOnEvent, which moves up one place, or call the new entry in the same round, adding -256.
  control->sendActionsForControlEvents(ControlEvent::VALUE_CHANGED);
  // The handlers of the list as it was when sending began are the ones called.
  EXPECT_EQ(probe.heard, (std::vector<int>{256, 256}));
  probe.heard.clear();
  control->sendActionsForControlEvents(ControlEvent::VALUE_CHANGED);
  // The second round shows the changed list: kOnEvent has moved to the front and the entry added
  // in the first round comes after it.
  EXPECT_EQ(probe.heard, (std::vector<int>{256, -256}));
}

TEST_F(ControlTest, StateFollowsEnablingAndThePlainControlClaimsNoTouch) {
  Control* control = Control::create();
  EXPECT_TRUE(control->isEnabled());
  EXPECT_FALSE(control->isSelected());
  EXPECT_FALSE(control->isHighlighted());
  EXPECT_EQ(control->getState(), Control::State::NORMAL);
  control->setEnabled(false);
  // The states are checked as numbers, 4 for disabled and 1 for normal, so a renumbering of the
  // enum fails here.
  EXPECT_EQ(static_cast<int>(control->getState()), 4);
  control->setEnabled(true);
  EXPECT_EQ(static_cast<int>(control->getState()), 1);
  // The control is enabled again at this point, so the refusal is the base class's own answer and
  // not a result of being disabled.
  EXPECT_FALSE(control->onTouchBegan(touchAt({10, 10}), nullptr));
}

TEST_F(ControlTest, TouchInsideIsTheBoundingBoxInTheParentsSpace) {
  auto* parent = engine::Node::create();
  parent->setPosition(100, 100);
  Control* control = Control::create();
  control->setContentSize(engine::Size(50, 40));
  control->setPosition(10, 20);
  parent->addChild(control);
  // The parent's offset moves the box to (110, 120) through (160, 160) in drawing coordinates, so
  // both of these points are inside and x = 161 is just out.
  EXPECT_TRUE(control->isTouchInside(touchAt({111, 121})));
  EXPECT_TRUE(control->isTouchInside(touchAt({159, 159})));
  EXPECT_FALSE(control->isTouchInside(touchAt({161, 150})));
  // (50, 50) would fall inside the control's box if the touch were not converted to the parent's
  // space, where it is (-50, -50).
  EXPECT_FALSE(control->isTouchInside(touchAt({50, 50})));
  // The location is relative to the control itself: 115 - 100 - 10 = 5 and 125 - 100 - 20 = 5.
  const engine::Vec2 local = control->getTouchLocation(touchAt({115, 125}));
  EXPECT_NEAR(local.x, 5.0f, 0.01f);
  EXPECT_NEAR(local.y, 5.0f, 0.01f);
  EXPECT_TRUE(control->hasVisibleParents());
  // Only the parent is hidden; the control's own visible flag isn't touched.
  parent->setVisible(false);
  EXPECT_FALSE(control->hasVisibleParents());
}

TEST(InvocationTest, CallsTheActionOnlyWithTargetAndAction) {
  EventProbe probe;
  // The event is fixed when the invocation is made, and invoke takes just the sender, so the probe
  // hears 16 for DRAG_EXIT.
  Invocation withBoth(&probe, kOnEvent, ControlEvent::DRAG_EXIT);
  withBoth.invoke(&probe);
  EXPECT_EQ(probe.heard, (std::vector<int>{16}));
  Invocation noTarget(nullptr, kOnEvent, ControlEvent::DRAG_EXIT);
  Invocation noAction(&probe, nullptr, ControlEvent::DRAG_EXIT);
  // With either half missing, invoke returns without a call, and the count stays at the one event
  // from above.
  noTarget.invoke(&probe);
  noAction.invoke(&probe);
  EXPECT_EQ(probe.heard.size(), 1u);
}

}  // namespace
}  // namespace uitest
