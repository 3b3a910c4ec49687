// Skews its target by angles over its duration.
#pragma once

#include "engine/2d/SkewTo.h"

namespace engine {

class SkewBy : public SkewTo {
 public:
  static SkewBy* create(float t, float deltaSkewX, float deltaSkewY);

  bool initWithDuration(float t, float deltaSkewX, float deltaSkewY);

  SkewBy* clone() const override { return create(_duration, _skewX, _skewY); }
  SkewBy* reverse() const override { return create(_duration, -_skewX, -_skewY); }
  void startWithTarget(Node* target) override;
};

}  // namespace engine
