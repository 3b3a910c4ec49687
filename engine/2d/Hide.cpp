/*
 * Sets the target invisible on each update, whatever the time value; its reverse is a Show, and
 * the earlier visibility is not remembered.
 */
#include "engine/2d/Hide.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Show.h"
#include "engine/2d/Node.h"

namespace engine {

Hide* Hide::create() {
  return autoreleasedAfter(new (std::nothrow) Hide(), [](Hide*) { return true; });
}

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float t) {
  ActionInstant::update(t);
  _target->setVisible(false);
}

}  // namespace engine
