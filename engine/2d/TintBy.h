// Tints its target by amounts per channel over its duration; channels
// leaving 0..255 wrap around.
#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"

namespace engine {

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  TintBy* clone() const override { return create(_duration, _deltaR, _deltaG, _deltaB); }
  TintBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  int16_t _deltaR = 0;
  int16_t _deltaG = 0;
  int16_t _deltaB = 0;
  int16_t _fromR = 0;
  int16_t _fromG = 0;
  int16_t _fromB = 0;
};

}  // namespace engine
