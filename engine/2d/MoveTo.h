// Moves its target to a position over its duration; a position given in two
// dimensions brings z to 0. Moves running alongside still stack (see MoveBy).
#pragma once

#include "engine/2d/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  static MoveTo* create(float duration, const Vec3& position);

  bool initWithDuration(float duration, const Vec2& position);
  bool initWithDuration(float duration, const Vec3& position);

  MoveTo* clone() const override;
  MoveTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;

 protected:
  Vec3 _endPosition;
};

}  // namespace engine
