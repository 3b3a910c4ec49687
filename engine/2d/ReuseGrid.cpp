#include "engine/2d/ReuseGrid.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/GridBase.h"
#include "engine/2d/NodeGrid.h"

namespace engine {

ReuseGrid* ReuseGrid::create(int times) {
  return autoreleasedAfter(new (std::nothrow) ReuseGrid(), [times](ReuseGrid* made) {
    made->_times = times;
    return true;
  });
}

void ReuseGrid::startWithTarget(Node* target) {
  ActionInstant::startWithTarget(target);
  _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
  GridBase* grid = _gridNodeTarget != nullptr ? _gridNodeTarget->getGrid() : nullptr;
  if (grid != nullptr && grid->isActive()) grid->setReuseGrid(grid->getReuseGrid() + _times);
}

}  // namespace engine
