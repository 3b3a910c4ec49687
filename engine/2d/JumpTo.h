// Jumps its target to a position (see JumpBy).
#pragma once

#include "engine/2d/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
 public:
  // Null, with a log line, for fewer than 0 jumps.
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

  bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

  JumpTo* clone() const override;
  JumpTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;

 protected:
  Vec2 _endPosition;
};

}  // namespace engine
