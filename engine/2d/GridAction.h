// The base of the actions that deform how a NodeGrid is drawn. Starting one
// gives the node an active grid of the action's size (or continues the
// current one when it is marked for reuse); each update then moves vertices
// or tiles away from their undeformed places.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Size.h"

namespace engine {

class GridBase;
class NodeGrid;

class GridAction : public ActionInterval {
 public:
  bool initWithDuration(float duration, const Size& gridSize);

  const Size& getGridSize() const { return _gridSize; }

  // Null: only the concrete grid actions can be copied.
  GridAction* clone() const override { return nullptr; }
  // A copy played backwards in time.
  ActionInterval* reverse() const override;
  // A target that is not a NodeGrid gets no grid, and the updates then change nothing.
  void startWithTarget(Node* target) override;
  // A new autoreleased grid of this action's kind over the node's grid rectangle.
  virtual GridBase* createGrid() { return nullptr; }

 protected:
  GridAction() = default;

  // Whether the grid is one this action can deform (its kind of mesh).
  virtual bool canDeform(const GridBase* /*grid*/) const { return true; }
  // The target's current grid, or null when the target is not a NodeGrid.
  GridBase* currentGrid() const;

  Size _gridSize;
  NodeGrid* _gridNodeTarget = nullptr;  // not retained; set at start
};

}  // namespace engine
