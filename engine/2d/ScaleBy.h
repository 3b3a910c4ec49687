// Scales its target by factors over its duration.
#pragma once

#include "engine/2d/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float s);
  static ScaleBy* create(float duration, float sx, float sy);
  static ScaleBy* create(float duration, float sx, float sy, float sz);

  ScaleBy* clone() const override { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;
};

}  // namespace engine
