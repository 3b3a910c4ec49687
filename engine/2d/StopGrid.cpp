/*
 * An instant action that deactivates its target's grid as soon as it starts.
 */
#include "engine/2d/StopGrid.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/GridBase.h"
#include "engine/2d/NodeGrid.h"

namespace engine {

StopGrid* StopGrid::create() {
  return autoreleasedAfter(new (std::nothrow) StopGrid(), [](StopGrid*) { return true; });
}

void StopGrid::startWithTarget(Node* target) {
  ActionInstant::startWithTarget(target);
  // The cast gives null for a target of another type, and the action then does nothing.
  _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
  GridBase* grid = _gridNodeTarget != nullptr ? _gridNodeTarget->getGrid() : nullptr;
  if (grid != nullptr && grid->isActive()) grid->setActive(false);
}

}  // namespace engine
