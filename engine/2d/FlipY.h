// Flips its target, which must be a sprite, along Y.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool y);

  bool initWithFlipY(bool y);

  FlipY* clone() const override { return create(_flipY); }
  FlipY* reverse() const override { return create(!_flipY); }
  void update(float t) override;

 protected:
  bool _flipY = false;
};

}  // namespace engine
