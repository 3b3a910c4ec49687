#include "engine/renderer/GroupCommand.h"

#include "engine/base/Director.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// Ids come from the renderer that draws the scene.
GroupCommandManager* managerOf(Director* director) {
  Renderer* renderer = director ? director->getRenderer() : nullptr;
  return renderer ? renderer->getGroupCommandManager() : nullptr;
}

}  // namespace

GroupCommand::GroupCommand() {
  _type = Type::GROUP_COMMAND;
  if (auto* manager = managerOf(Director::getInstance())) {
    _renderQueueID = manager->acquireGroupId();
  }
}

GroupCommand::~GroupCommand() {
  // A command outliving the director has nobody to give its id back to. Id 0
  // is the main queue, held only when no renderer existed: never hand it out.
  if (auto* manager = managerOf(Director::existingInstance()); manager && _renderQueueID > 0) {
    manager->releaseGroupId(_renderQueueID);
  }
}

void GroupCommand::init(float globalOrder) {
  _globalOrder = globalOrder;
  if (auto* manager = managerOf(Director::getInstance())) {
    if (_renderQueueID > 0) manager->releaseGroupId(_renderQueueID);
    _renderQueueID = manager->acquireGroupId();
  }
}

}  // namespace engine
