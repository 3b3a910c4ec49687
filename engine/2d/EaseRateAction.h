// An ease whose curve is a power of the progress; the rate is the exponent.
// Made on its own it eases nothing: update passes t unchanged.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseRateAction : public ActionEase {
 public:
  static EaseRateAction* create(ActionInterval* action, float rate);

  bool initWithAction(ActionInterval* action, float rate);

  float getRate() const { return _rate; }
  void setRate(float rate) { _rate = rate; }

 protected:
  EaseRateAction() = default;
  template <class Ease, class... Parameters>
  friend Ease* createEase(ActionInterval* action, Parameters... parameters);

  float _rate = 0.0f;
};

}  // namespace engine
