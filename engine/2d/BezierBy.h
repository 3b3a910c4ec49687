// Moves its target along a cubic Bézier curve; the points are relative to
// the start. Like the moves, it stacks with whatever else moves the node.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

// Relative to the start for BezierBy, absolute for BezierTo.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint1;
  Vec2 controlPoint2;
};

class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float t, const BezierConfig& c);

  bool initWithDuration(float t, const BezierConfig& c);

  BezierBy* clone() const override { return create(_duration, _config); }
  BezierBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierConfig _config;
  Vec2 _startPosition;
  Vec2 _previousPosition;
};

}  // namespace engine
