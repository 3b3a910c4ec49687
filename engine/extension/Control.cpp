/*
 * Keeps a control's state flags and delivers its events to registered target-action pairs. Masks
 * are split into single events, and each event has its own list of Invocation objects in
 * _dispatchTable, created on first use. Adding, removing and sending all go through
 * dispatchListForControlEvent. init must succeed before touches arrive, as it registers the
 * listener that forwards them to the virtual onTouch methods.
 */
#include "engine/extension/Control.h"

#include <algorithm>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/extension/Invocation.h"

namespace engine::extension {
namespace {

// Calls the function once for every defined event bit of the mask, lowest first.
template <typename Each>
void forEachEvent(ControlEvent mask, Each each) {
  // Bits at or above kControlEventCount are ignored.
  for (int bit = 0; bit < kControlEventCount; ++bit) {
    const auto event = static_cast<ControlEvent>(1u << bit);
    if (hasEvent(mask, event)) each(event);
  }
}

}  // namespace

Control* Control::create() {
  return autoreleasedAfter(new (std::nothrow) Control(), [](Control* control) { return control->init(); });
}

Control::Control() { _dispatchTable.max_load_factor(1.0f); }

// The unique_ptrs free only the lists, so the reference held for each entry has to be released
// here.
Control::~Control() {
  for (auto& entry : _dispatchTable) {
    for (Invocation* invocation : *entry.second) invocation->release();
  }
}

bool Control::init() {
  if (!Layer::init()) return false;
  _state = State::NORMAL;
  // These setters are virtual and call needsLayout, so a subclass's overrides can run here before
  // the rest of its own init has.
  setEnabled(true);
  setSelected(false);
  setHighlighted(false);

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The lambdas hold a plain pointer to this control and take no reference to it.
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Enabling puts _state back to NORMAL whatever it was; the selected and highlighted flags stay as
// they are.
void Control::setEnabled(bool enabled) {
  _enabled = enabled;
  _state = enabled ? State::NORMAL : State::DISABLED;
  needsLayout();
}

void Control::setSelected(bool selected) {
  _selected = selected;
  needsLayout();
}

void Control::setHighlighted(bool highlighted) {
  _highlighted = highlighted;
  needsLayout();
}

// Lists are emptied but never taken out of the table, so the returned reference stays valid as
// long as the control does.
Control::InvocationList& Control::dispatchListForControlEvent(EventType event) {
  auto& list = _dispatchTable[static_cast<uint32_t>(event)];
  if (!list) list = std::make_unique<InvocationList>();
  return *list;
}

void Control::sendActionsForControlEvents(EventType mask) {
  // A handler may drop the last reference to this control.
  retain();
  forEachEvent(mask, [this](EventType event) {
    // Handlers may register or remove handlers of the same event while it is
    // sent, so a retained copy of the list is walked.
    InvocationList invocations = dispatchListForControlEvent(event);
    // A handler removed during the sending is still called this time, and one added to the same
    // event waits for the next sending. The copy is made per event, so changes to a later event of
    // the mask do take effect.
    for (Invocation* invocation : invocations) invocation->retain();
    for (Invocation* invocation : invocations) invocation->invoke(this);
    for (Invocation* invocation : invocations) invocation->release();
  });
  // This may destroy the control, so no member may be touched after it.
  release();
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType mask) {
  forEachEvent(mask, [&](EventType event) { addTargetWithActionForControlEvent(target, action, event); });
}

void Control::addTargetWithActionForControlEvent(Ref* target, Handler action, EventType event) {
  auto* invocation = new (std::nothrow) Invocation(target, action, event);
  if (invocation == nullptr) return;
  // The list takes over the new object's initial reference, hence no retain. Repeated pairs are
  // not filtered out: adding one twice calls it twice.
  dispatchListForControlEvent(event).push_back(invocation);
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType mask) {
  forEachEvent(mask, [&](EventType event) { removeTargetWithActionForControlEvent(target, action, event); });
}

void Control::removeTargetWithActionForControlEvent(Ref* target, Handler action, EventType event) {
  InvocationList& list = dispatchListForControlEvent(event);
  // With both null every entry matches, so the whole list goes without comparisons.
  if (target == nullptr && action == nullptr) {
    for (Invocation* invocation : list) invocation->release();
    list.clear();
    return;
  }
  auto matches = [&](const Invocation* invocation) {
    return (target == nullptr || target == invocation->getTarget()) &&
           (action == nullptr || action == invocation->getAction());
  };
  // The matches are copied out first because remove_if leaves unspecified values in the tail it
  // vacates. Releasing comes last, when the list no longer holds the pointers.
  InvocationList removed;
  std::copy_if(list.begin(), list.end(), std::back_inserter(removed), matches);
  list.erase(std::remove_if(list.begin(), list.end(), matches), list.end());
  for (Invocation* invocation : removed) invocation->release();
}

Vec2 Control::getTouchLocation(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

// The bounding box is in the parent's space, so the point is converted by the parent, unlike in
// getTouchLocation. Without a parent the point is used unconverted.
bool Control::isTouchInside(Touch* touch) {
  Vec2 point = touch->getLocation();
  if (Node* parent = getParent()) point = parent->convertToNodeSpace(point);
  return getBoundingBox().containsPoint(point);
}

// The control's own visibility is not tested, and a control without a parent yields true.
bool Control::hasVisibleParents() const {
  for (const Node* parent = getParent(); parent != nullptr; parent = parent->getParent()) {
    if (!parent->isVisible()) return false;
  }
  return true;
}

// Only the children present now receive the value.
void Control::setOpacityModifyRGB(bool value) {
  _isOpacityModifyRGB = value;
  for (Node* child : getChildren()) child->setOpacityModifyRGB(value);
}

// Subclasses that want touches override these handlers; the lambdas from init reach the overrides
// by virtual call.
bool Control::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }
void Control::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
void Control::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
void Control::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}

}  // namespace engine::extension
