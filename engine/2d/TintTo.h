// Tints its target to a colour over its duration.
#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);

  bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

  TintTo* clone() const override { return create(_duration, _to.r, _to.g, _to.b); }
  TintTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  // Each channel is the low byte of the truncated value between start and end.
  void update(float t) override;

 protected:
  Color3B _to;
  Color3B _from;
};

}  // namespace engine
