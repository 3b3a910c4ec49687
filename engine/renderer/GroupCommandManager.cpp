/*
 * Keeps render-queue ids in circulation: acquiring takes one from the free list and asks the
 * renderer for another queue only when that list is empty.
 */
#include "engine/renderer/GroupCommandManager.h"

#include "engine/renderer/Renderer.h"

namespace engine {

GroupCommandManager::GroupCommandManager(Renderer* renderer) : _renderer(renderer) {
  _groupMapping.max_load_factor(1.0f);
}

bool GroupCommandManager::init() {
  _groupMapping[0] = true;
  return true;
}

int GroupCommandManager::acquireGroupId() {
  int groupId = 0;
  if (_unusedIds.empty()) {
    groupId = _renderer->createRenderQueue();
  } else {
    groupId = _unusedIds.back();
    _unusedIds.pop_back();
  }
  _groupMapping[groupId] = true;
  return groupId;
}

void GroupCommandManager::releaseGroupId(int groupId) {
  _groupMapping[groupId] = false;
  // Each acquire allows one release: a second push of the same id would hand one queue to two
  // holders.
  _unusedIds.push_back(groupId);
}

}  // namespace engine
