// Puts its target at a position.
#pragma once

#include "engine/2d/ActionInstant.h"
#include "engine/math/Vec2.h"

namespace engine {

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& pos);

  bool initWithPosition(const Vec2& pos);

  Place* clone() const override { return create(_position); }
  // The target's earlier position is not recorded, so there is nothing to go back to: the reverse
  // places it at the same point.
  Place* reverse() const override { return clone(); }
  void update(float t) override;

 protected:
  Vec2 _position;
};

}  // namespace engine
