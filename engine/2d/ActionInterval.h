// The base of every action that takes time.
//
// step turns the frame deltas into a normalised progress between 0 and 1 and
// hands it to update: the first step after a start gives 0 (its delta is not
// counted), the last gives exactly 1. A subclass supplies startWithTarget
// (calling this class's first), update, clone and reverse, and inherits step.
#pragma once

#include "engine/2d/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  // No minimum is enforced: 0 and negative durations end on the first step.
  bool initWithDuration(float d);

  ActionInterval* clone() const override { return nullptr; }
  ActionInterval* reverse() const override { return nullptr; }
  bool isDone() const override { return _done; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;

  float getElapsed() const { return _elapsed; }
  // Only the amplitude actions of the grid family give these a meaning.
  void setAmplitudeRate(float /*amplitudeRate*/) {}
  float getAmplitudeRate() const { return 0.0f; }

 protected:
  ActionInterval() = default;

  float _elapsed = 0.0f;
  bool _firstTick = true;
  bool _done = false;
};

}  // namespace engine
