/*
 * Detaches the target from its parent on update, with the cleanup choice fixed at init.
 */
#include "engine/2d/RemoveSelf.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
  return autoreleasedAfter(new (std::nothrow) RemoveSelf(),
                           [isNeedCleanUp](RemoveSelf* made) { return made->init(isNeedCleanUp); });
}

bool RemoveSelf::init(bool isNeedCleanUp) {
  _isNeedCleanUp = isNeedCleanUp;
  return true;
}

void RemoveSelf::update(float t) {
  ActionInstant::update(t);
  // Comes last: with cleanup on, the removal stops this very action.
  _target->removeFromParentAndCleanup(_isNeedCleanUp);
}

}  // namespace engine
