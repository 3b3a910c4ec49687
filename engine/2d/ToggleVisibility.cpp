/*
 * Flips the target's visibility on each update. The result depends on the state found then, and a
 * second flip undoes the first, so the reverse is simply another toggle.
 */
#include "engine/2d/ToggleVisibility.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
  return autoreleasedAfter(new (std::nothrow) ToggleVisibility(), [](ToggleVisibility*) { return true; });
}

ToggleVisibility* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

void ToggleVisibility::update(float t) {
  ActionInstant::update(t);
  _target->setVisible(!_target->isVisible());
}

}  // namespace engine
