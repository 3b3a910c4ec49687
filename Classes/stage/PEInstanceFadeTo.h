// A fade that drives an instance's opacity, so the instance always knows the
// opacity its sprite shows.
#pragma once

#include <cstdint>

#include "engine/2d/FadeTo.h"

class PEInstance;

class PEInstanceFadeTo : public engine::FadeTo {
 public:
  // Autoreleased. The instance is not held: the sprite running the fade belongs to it.
  static PEInstanceFadeTo* create(float duration, uint8_t opacity, PEInstance* instance);

  PEInstanceFadeTo* clone() const override { return create(_duration, _toOpacity, _instance); }
  PEInstanceFadeTo* reverse() const override { return nullptr; }
  bool isDone() const override { return _instance != nullptr && FadeTo::isDone(); }
  void startWithTarget(engine::Node* target) override;
  void update(float t) override;

 private:
  PEInstance* _instance = nullptr;
};
