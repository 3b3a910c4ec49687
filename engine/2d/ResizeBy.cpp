/*
 * Changes the target's content size linearly, from the size it has at the start by a fixed delta.
 */
#include "engine/2d/ResizeBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

ResizeBy* ResizeBy::create(float duration, const Size& deltaSize) {
  return autoreleasedAfter(new (std::nothrow) ResizeBy(),
                           [&](ResizeBy* made) { return made->initWithDuration(duration, deltaSize); });
}

bool ResizeBy::initWithDuration(float duration, const Size& deltaSize) {
  ActionInterval::initWithDuration(duration);
  _sizeDelta = deltaSize;
  return true;
}

ResizeBy* ResizeBy::reverse() const { return create(_duration, Size(-_sizeDelta.width, -_sizeDelta.height)); }

void ResizeBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startSize = target->getContentSize();
}

void ResizeBy::update(float t) {
  // Computed from the start size each time, so rounding does not build up over frames: 100 wide
  // with a delta of 50 is 125 at t = 0.5.
  if (_target != nullptr) _target->setContentSize(_startSize + _sizeDelta * t);
}

}  // namespace engine
