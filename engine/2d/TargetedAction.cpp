/*
 * Wraps an action so that it plays on a fixed node: the wrapper takes over the inner action's
 * duration, starts it on the forced target, and passes updates and the stop on to it.
 */
#include "engine/2d/TargetedAction.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
  // Checked before initWithTarget, which reads the action's duration; reverse also relies on it to
  // turn a missing inner reverse into null.
  if (action == nullptr) return nullptr;
  return autoreleasedAfter(new (std::nothrow) TargetedAction(),
                           [&](TargetedAction* made) { return made->initWithTarget(target, action); });
}

TargetedAction::~TargetedAction() {
  if (_forcedTarget != nullptr) _forcedTarget->release();
  if (_action != nullptr) _action->release();
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
  ActionInterval::initWithDuration(action->getDuration());
  setForcedTarget(target);
  // Retained before the old action is released, so passing the same one again is harmless.
  action->retain();
  if (_action != nullptr) _action->release();
  _action = action;
  return true;
}

void TargetedAction::setForcedTarget(Node* forcedTarget) {
  if (forcedTarget == _forcedTarget) return;
  if (forcedTarget != nullptr) forcedTarget->retain();
  if (_forcedTarget != nullptr) _forcedTarget->release();
  _forcedTarget = forcedTarget;
}

// The copy gets its own inner action but shares the forced target.
TargetedAction* TargetedAction::clone() const { return create(_forcedTarget, _action->clone()); }

TargetedAction* TargetedAction::reverse() const { return create(_forcedTarget, _action->reverse()); }

void TargetedAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _action->startWithTarget(_forcedTarget);
}

}  // namespace engine
