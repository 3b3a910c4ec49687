/*
 * Drives an inner interval action through step and starts it again each time it is done; update
 * does nothing, since the inner action does the work.
 */
#include "engine/2d/RepeatForever.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return autoreleasedAfter(new (std::nothrow) RepeatForever(),
                           [action](RepeatForever* made) { return made->initWithAction(action); });
}

RepeatForever::~RepeatForever() {
  if (_innerAction != nullptr) _innerAction->release();
}

bool RepeatForever::initWithAction(ActionInterval* action) {
  if (action == nullptr) {
    log("RepeatForever::initWithAction error:action is nullptr!");
    return false;
  }
  // Retained before the old one is released, so passing the current inner action again is
  // harmless.
  action->retain();
  if (_innerAction != nullptr) _innerAction->release();
  _innerAction = action;
  return true;
}

RepeatForever* RepeatForever::clone() const { return create(_innerAction->clone()); }

RepeatForever* RepeatForever::reverse() const { return create(_innerAction->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  _innerAction->step(dt);
  const float duration = _innerAction->getDuration();
  // An inner action of no duration is not restarted: it gets update(1) every frame.
  if (!_innerAction->isDone() || !(duration > 0.0f)) return;
  float diff = _innerAction->getElapsed() - duration;
  // A cycle of 0.5 left at 0.6 carries 0.1 over. Left at 1.7, the overshoot is 1.2, and fmod
  // reduces it to 0.2: the whole cycles missed are skipped, not replayed.
  if (diff > duration) diff = std::fmod(diff, duration);
  _innerAction->startWithTarget(_target);
  // The first step after a start gives update(0); the second carries the overshoot.
  _innerAction->step(0.0f);
  _innerAction->step(diff);
}

}  // namespace engine
