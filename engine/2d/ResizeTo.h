// Changes its target's content size to a size over its duration.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Size.h"

namespace engine {

class ResizeTo : public ActionInterval {
 public:
  static ResizeTo* create(float duration, const Size& finalSize);

  bool initWithDuration(float duration, const Size& finalSize);

  ResizeTo* clone() const override { return create(_duration, _finalSize); }
  ResizeTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Size _initialSize;
  Size _finalSize;
  Size _sizeDelta;
};

}  // namespace engine
