// Changes its target's content size by an amount over its duration. Unlike
// the moves, resizes do not stack with outside changes.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Size.h"

namespace engine {

class ResizeBy : public ActionInterval {
 public:
  static ResizeBy* create(float duration, const Size& deltaSize);

  bool initWithDuration(float duration, const Size& deltaSize);

  ResizeBy* clone() const override { return create(_duration, _sizeDelta); }
  ResizeBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Size _sizeDelta;
  Size _startSize;
};

}  // namespace engine
