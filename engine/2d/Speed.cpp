/*
 * Wraps an interval action and scales the time it receives. The wrapper keeps no clock of its own:
 * step passes on the scaled delta and isDone asks the inner action, so at rate 2 a 4 s action ends
 * after 2 s.
 */
#include "engine/2d/Speed.h"

#include <new>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Autoreleased.h"
#include "engine/base/Log.h"

namespace engine {

Speed* Speed::create(ActionInterval* action, float speed) {
  return autoreleasedAfter(new (std::nothrow) Speed(),
                           [&](Speed* made) { return made->initWithAction(action, speed); });
}

Speed::~Speed() {
  if (_innerAction != nullptr) _innerAction->release();
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
  if (action == nullptr) {
    log("Speed::initWithAction error: action is nullptr!");
    return false;
  }
  action->retain();
  _innerAction = action;
  _speed = speed;
  return true;
}

void Speed::setInnerAction(ActionInterval* action) {
  // Without this check, setting the same action again could release its last reference before
  // retaining it.
  if (action == _innerAction) return;
  if (_innerAction != nullptr) _innerAction->release();
  // The new action is not started here; startWithTarget does that.
  _innerAction = action;
  if (_innerAction != nullptr) _innerAction->retain();
}

Speed* Speed::clone() const {
  if (_innerAction == nullptr) return nullptr;
  // Clones the inner action too, so the copy has its own progress, and takes the current rate,
  // including a change by setSpeed.
  return create(_innerAction->clone(), _speed);
}

Speed* Speed::reverse() const {
  if (_innerAction == nullptr) return nullptr;
  return create(_innerAction->reverse(), _speed);
}

bool Speed::isDone() const { return _innerAction == nullptr || _innerAction->isDone(); }

void Speed::startWithTarget(Node* target) {
  if (target == nullptr || _innerAction == nullptr) {
    log("Speed::startWithTarget error: target(%p) or _innerAction(%p) is nullptr!", static_cast<void*>(target),
        static_cast<void*>(_innerAction));
    return;
  }
  Action::startWithTarget(target);
  _innerAction->startWithTarget(target);
}

void Speed::stop() {
  if (_innerAction != nullptr) _innerAction->stop();
  Action::stop();
}

void Speed::step(float dt) {
  if (_innerAction != nullptr) _innerAction->step(dt * _speed);
}

}  // namespace engine
