// Marks the active grid of a NodeGrid for reuse a number of times: the next
// grid actions of its size continue from its deformation instead of a fresh grid.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class NodeGrid;

class ReuseGrid : public ActionInstant {
 public:
  static ReuseGrid* create(int times);

  ReuseGrid* clone() const override { return create(_times); }
  ReuseGrid* reverse() const override { return create(_times); }
  void startWithTarget(Node* target) override;

 private:
  NodeGrid* _gridNodeTarget = nullptr;  // not retained
  int _times = 0;
};

}  // namespace engine
