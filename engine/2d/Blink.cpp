/*
 * Toggles a node's visibility from the action's progress. startWithTarget() saves the visibility
 * that stop() puts back, so update() can overwrite it freely.
 */
#include "engine/2d/Blink.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace engine {

Blink* Blink::create(float duration, int blinks) {
  return autoreleasedAfter(new (std::nothrow) Blink(),
                           [&](Blink* made) { return made->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks) {
  if (blinks < 0) {
    log("Blink::initWithDuration error:blinks should be >= 0");
    return false;
  }
  ActionInterval::initWithDuration(duration);
  _times = blinks;
  return true;
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _originalState = target->isVisible();
}

void Blink::stop() {
  if (_target != nullptr) _target->setVisible(_originalState);
  ActionInterval::stop();
}

void Blink::update(float t) {
  if (_target == nullptr || isDone()) return;
  // With no blinks the slice is infinite and the node stays hidden until stopped.
  const float slice = 1.0f / static_cast<float>(_times);
  // Each slice is one blink. With 2 blinks the slice is 0.5: t = 0.1 hides the node, t = 0.3 is
  // past 0.25 and shows it, and t = 0.6 wraps to 0.1 and hides it.
  _target->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

}  // namespace engine
