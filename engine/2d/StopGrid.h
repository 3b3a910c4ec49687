// Switches off the grid of a NodeGrid, which is then drawn normally again.
// The grid stays attached until the next grid action replaces it.
#pragma once

#include "engine/2d/ActionInstant.h"

namespace engine {

class NodeGrid;

class StopGrid : public ActionInstant {
 public:
  static StopGrid* create();

  StopGrid* clone() const override { return create(); }
  StopGrid* reverse() const override { return create(); }
  void startWithTarget(Node* target) override;

 private:
  NodeGrid* _gridNodeTarget = nullptr;  // not retained
};

}  // namespace engine
