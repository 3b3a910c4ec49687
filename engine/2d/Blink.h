// Blinks its target a number of times over its duration: invisible in the
// first half of each blink, visible in the second. Stopping restores the
// visibility the node had at the start.
#pragma once

#include <cstdint>

#include "engine/2d/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
 public:
  // Null, with a log line, for fewer than 0 blinks.
  static Blink* create(float duration, int blinks);

  bool initWithDuration(float duration, int blinks);

  Blink* clone() const override { return create(_duration, _times); }
  Blink* reverse() const override { return create(_duration, _times); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  int32_t _times = 0;
  bool _originalState = false;
};

}  // namespace engine
