// Moves its target along a cubic Bézier curve given in absolute points.
#pragma once

#include "engine/2d/BezierBy.h"

namespace engine {

class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float t, const BezierConfig& c);

  bool initWithDuration(float t, const BezierConfig& c);

  BezierTo* clone() const override { return create(_duration, _toConfig); }
  BezierTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;

 protected:
  BezierConfig _toConfig;
};

}  // namespace engine
