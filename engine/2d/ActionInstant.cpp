/*
 * Finishes on its first update; starting it again clears the mark for another run.
 */
#include "engine/2d/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  _done = false;
}

void ActionInstant::step(float /*dt*/) { update(1.0f); }

void ActionInstant::update(float /*t*/) { _done = true; }

}  // namespace engine
