// Flips its target, which must be a sprite, along X.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool x);

  bool initWithFlipX(bool x);

  FlipX* clone() const override { return create(_flipX); }
  FlipX* reverse() const override { return create(!_flipX); }
  void update(float t) override;

 protected:
  bool _flipX = false;
};

}  // namespace engine
