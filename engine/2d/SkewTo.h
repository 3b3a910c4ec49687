// Skews its target to angles over its duration, the shorter way round.
//
// The start skew X is reduced modulo 180 and Y modulo 360, each keeping its sign.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class SkewTo : public ActionInterval {
 public:
  static SkewTo* create(float t, float sx, float sy);

  bool initWithDuration(float t, float sx, float sy);

  SkewTo* clone() const override;
  SkewTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float _skewX = 0.0f;  // the relative amounts of a SkewBy
  float _skewY = 0.0f;
  float _startSkewX = 0.0f;
  float _startSkewY = 0.0f;
  float _endSkewX = 0.0f;
  float _endSkewY = 0.0f;
  float _deltaX = 0.0f;
  float _deltaY = 0.0f;
};

}  // namespace engine
