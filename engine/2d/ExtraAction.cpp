/*
 * Builds the do-nothing action; its initialiser has nothing that can fail.
 */
#include "engine/2d/ExtraAction.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

ExtraAction* ExtraAction::create() {
  return autoreleasedAfter(new (std::nothrow) ExtraAction(), [](ExtraAction*) { return true; });
}

}  // namespace engine
