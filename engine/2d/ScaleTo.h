// Scales its target to factors over its duration.
//
// The fields are open to subclasses: the application's own scale action sets
// the start and delta and reads the end.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
 public:
  // One factor for all three axes.
  static ScaleTo* create(float duration, float s);
  // The z scale moves towards 1.
  static ScaleTo* create(float duration, float sx, float sy);
  static ScaleTo* create(float duration, float sx, float sy, float sz);

  bool initWithDuration(float duration, float s);
  bool initWithDuration(float duration, float sx, float sy);
  bool initWithDuration(float duration, float sx, float sy, float sz);

  ScaleTo* clone() const override { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }
  ScaleTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float _startScaleX = 0.0f;
  float _startScaleY = 0.0f;
  float _startScaleZ = 0.0f;
  float _endScaleX = 0.0f;
  float _endScaleY = 0.0f;
  float _endScaleZ = 0.0f;
  float _deltaX = 0.0f;
  float _deltaY = 0.0f;
  float _deltaZ = 0.0f;
};

}  // namespace engine
