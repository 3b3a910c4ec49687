/*
 * Sets the target visible on each update, whatever t is, after the base class's update; its
 * reverse is a Hide.
 */
#include "engine/2d/Show.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Hide.h"
#include "engine/2d/Node.h"

namespace engine {

Show* Show::create() {
  return autoreleasedAfter(new (std::nothrow) Show(), [](Show*) { return true; });
}

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float t) {
  ActionInstant::update(t);
  _target->setVisible(true);
}

}  // namespace engine
