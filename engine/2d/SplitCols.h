// Splits the picture into columns that slide out: even columns downwards,
// odd columns upwards, a whole window height by the end.
#pragma once

#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class SplitCols : public TiledGrid3DAction {
 public:
  static SplitCols* create(float duration, unsigned int cols);

  bool initWithDuration(float duration, unsigned int cols);

  SplitCols* clone() const override;
  // Takes the window size in pixels.
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  unsigned int _cols = 0;
  Size _winSize;
};

}  // namespace engine
