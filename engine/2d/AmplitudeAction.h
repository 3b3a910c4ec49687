// The common part of the amplitude wrappers: an inner action run on the same
// target for the wrapper's duration, and an amplitude value, the progress
// shaped by the rate, computed every update and offered to the inner action.
#pragma once

#include <new>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Autoreleased.h"

namespace engine {

class AmplitudeAction : public ActionInterval {
 public:
  ~AmplitudeAction() override;

  // False for a null action; the rate starts at 1.
  bool initWithAction(ActionInterval* action, float duration);

  float getRate() const { return _rate; }
  void setRate(float rate) { _rate = rate; }
  ActionInterval* getInnerAction() const { return _inner; }

  void startWithTarget(Node* target) override;
  void stop() override;
  // Hands the amplitude value to the inner action, then updates it with t.
  void update(float t) override;

 protected:
  AmplitudeAction() = default;

  virtual float amplitude(float t) const = 0;

  float _rate = 1.0f;
  ActionInterval* _inner = nullptr;  // retained
};

// A new wrapper of the class around the action, autoreleased; null without an action.
template <class Wrapper>
Wrapper* createAmplitude(ActionInterval* action, float duration) {
  return autoreleasedAfter(new (std::nothrow) Wrapper(),
                           [&](Wrapper* made) { return made->initWithAction(action, duration); });
}

}  // namespace engine
