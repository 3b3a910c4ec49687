// Moves its target by a distance over its duration, in three dimensions.
//
// Moves stack: whatever moved the node since the previous update (another
// move, a direct change of position) is added to the path, so two moves
// running together add up.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& deltaPosition);
  static MoveBy* create(float duration, const Vec3& deltaPosition);

  bool initWithDuration(float duration, const Vec2& deltaPosition);
  bool initWithDuration(float duration, const Vec3& deltaPosition);

  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec3 _positionDelta;
  Vec3 _startPosition;
  Vec3 _previousPosition;
};

}  // namespace engine
