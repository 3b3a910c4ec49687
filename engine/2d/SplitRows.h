// Splits the picture into rows that slide out sideways: even rows to the
// left, odd rows to the right, a whole window width by the end.
#pragma once

#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class SplitRows : public TiledGrid3DAction {
 public:
  static SplitRows* create(float duration, unsigned int rows);

  bool initWithDuration(float duration, unsigned int rows);

  SplitRows* clone() const override;
  // Takes the window size in pixels.
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  unsigned int _rows = 0;
  Size _winSize;
};

}  // namespace engine
