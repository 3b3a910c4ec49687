// An action with a duration: the common base of the interval and the instant
// actions, and what sequences and parallel groups are built from.
#pragma once

#include "engine/2d/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return _duration; }
  void setDuration(float duration) { _duration = duration; }

  // The same operations as the base, narrowed so that composites get members back.
  FiniteTimeAction* clone() const override { return nullptr; }
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  FiniteTimeAction() = default;

  float _duration = 0.0f;  // seconds
};

}  // namespace engine
