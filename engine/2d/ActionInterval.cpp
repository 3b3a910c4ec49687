#include "engine/2d/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float d) {
  _duration = d;
  _elapsed = 0.0f;
  _firstTick = true;
  _done = false;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _elapsed = 0.0f;
  _firstTick = true;
  _done = false;
}

void ActionInterval::step(float dt) {
  if (_firstTick) {
    _firstTick = false;
    _elapsed = 0.0f;
  } else {
    _elapsed += dt;
  }
  // A duration of 0 gives 0 / 0 on the first step: that counts as the end.
  float t = _elapsed / _duration;
  t = std::isnan(t) ? 1.0f : std::min(t, 1.0f);
  // Written so that -0 (0 over a negative duration) also becomes 0.
  update(t > 0.0f ? t : 0.0f);
  // Comparisons with a NaN are false, so an undefined time never ends the action.
  _done = _elapsed >= _duration;
}

}  // namespace engine
