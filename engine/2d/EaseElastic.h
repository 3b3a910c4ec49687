// The base of the elastic eases: the period of the oscillation.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseElastic : public ActionEase {
 public:
  bool initWithAction(ActionInterval* action, float period);

  float getPeriod() const { return _period; }
  void setPeriod(float period) { _period = period; }

 protected:
  EaseElastic() = default;

  float _period = 0.0f;
};

}  // namespace engine
