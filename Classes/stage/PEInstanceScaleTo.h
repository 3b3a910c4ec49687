// A scale action that goes through the instance's own scale, so its limits
// apply on every frame and the box follows.
#pragma once

#include "engine/2d/ScaleTo.h"

class PEInstance;

class PEInstanceScaleTo : public engine::ScaleTo {
 public:
  // Autoreleased. The instance is not held: the sprite running the action belongs to it.
  static PEInstanceScaleTo* create(float duration, float sx, float sy, PEInstance* instance);

  PEInstanceScaleTo* clone() const override { return create(_duration, _endScaleX, _endScaleY, _instance); }
  PEInstanceScaleTo* reverse() const override { return nullptr; }
  bool isDone() const override { return _instance != nullptr && ScaleTo::isDone(); }
  void startWithTarget(engine::Node* target) override;
  void update(float t) override;

 private:
  PEInstance* _instance = nullptr;
};
