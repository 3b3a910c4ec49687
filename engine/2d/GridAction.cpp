#include "engine/2d/GridAction.h"

#include "engine/2d/GridBase.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/ReverseTime.h"

namespace engine {

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
  if (!ActionInterval::initWithDuration(duration)) return false;
  _gridSize = gridSize;
  return true;
}

ActionInterval* GridAction::reverse() const { return ReverseTime::create(clone()); }

GridBase* GridAction::currentGrid() const {
  return _gridNodeTarget != nullptr ? _gridNodeTarget->getGrid() : nullptr;
}

void GridAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
  if (_gridNodeTarget == nullptr) return;
  GridBase* grid = _gridNodeTarget->getGrid();
  if (grid != nullptr && grid->getReuseGrid() > 0) {
    // Only an active grid of this size and kind can be continued; any other
    // is replaced below, so no update writes outside the grid it has.
    if (grid->isActive() && grid->getGridSize().width == _gridSize.width &&
        grid->getGridSize().height == _gridSize.height && canDeform(grid)) {
      grid->reuse();
      return;
    }
  }
  if (grid != nullptr && grid->isActive()) grid->setActive(false);
  GridBase* made = createGrid();
  _gridNodeTarget->setGrid(made);
  if (made != nullptr) made->setActive(true);
}

}  // namespace engine
