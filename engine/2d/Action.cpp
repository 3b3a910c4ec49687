/*
 * Describes an action by its tag and records its node under both target pointers at start.
 */
#include "engine/2d/Action.h"

#include <cstdio>

namespace engine {

std::string Action::description() const {
  char text[48];
  std::snprintf(text, sizeof text, "<Action | Tag = %d", _tag);
  return text;
}

void Action::startWithTarget(Node* target) {
  _originalTarget = target;
  _target = target;
}

}  // namespace engine
