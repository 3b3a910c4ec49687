// Moves its target by a distance in a number of parabolic jumps of a height.
// Like the moves, jumps stack with whatever else moves the node.
#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

class JumpBy : public ActionInterval {
 public:
  // Null, with a log line, for fewer than 0 jumps.
  static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

  bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

  JumpBy* clone() const override;
  JumpBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 _startPosition;
  Vec2 _delta;
  float _height = 0.0f;
  int32_t _jumps = 0;
  Vec2 _previousPosition;
};

}  // namespace engine
