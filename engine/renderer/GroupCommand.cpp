#include "engine/renderer/GroupCommand.h"

#include "engine/renderer/GroupCommandManager.h"

namespace engine {

GroupCommand::GroupCommand() {
  _type = Type::GROUP_COMMAND;
  if (auto* manager = GroupCommandManager::getCurrent()) {
    _renderQueueID = manager->acquireGroupId();
  }
}

GroupCommand::~GroupCommand() {
  // Id 0 is the main queue, taken only when no renderer existed: never give it out.
  if (auto* manager = GroupCommandManager::getCurrent(); manager && _renderQueueID > 0) {
    manager->releaseGroupId(_renderQueueID);
  }
}

void GroupCommand::init(float globalOrder) {
  _globalOrder = globalOrder;
  if (auto* manager = GroupCommandManager::getCurrent()) {
    if (_renderQueueID > 0) manager->releaseGroupId(_renderQueueID);
    _renderQueueID = manager->acquireGroupId();
  }
}

}  // namespace engine
