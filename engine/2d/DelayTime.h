// Waits for its duration without touching its target.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float d);

  DelayTime* clone() const override { return create(_duration); }
  DelayTime* reverse() const override { return create(_duration); }
  void update(float /*t*/) override {}
};

}  // namespace engine
