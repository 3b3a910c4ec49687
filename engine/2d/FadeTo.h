// Fades its target's opacity to a value over its duration.
//
// The fields are open to subclasses: the application's own fade reads and
// sets the start opacity and reads the end.
#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);

  bool initWithDuration(float duration, uint8_t opacity);

  FadeTo* clone() const override { return create(_duration, _toOpacity); }
  FadeTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  // The opacity is the low byte of the truncated value between start and end.
  void update(float t) override;

 protected:
  // A fade made as the reverse of another goes back to where that one started.
  friend class FadeIn;
  friend class FadeOut;

  uint8_t _toOpacity = 0;
  uint8_t _fromOpacity = 0;
};

}  // namespace engine
