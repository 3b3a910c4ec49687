/*
 * Stores the period only after the base class has accepted the action.
 */
#include "engine/2d/EaseElastic.h"

namespace engine {

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
  if (!ActionEase::initWithAction(action)) return false;
  _period = period;
  return true;
}

}  // namespace engine
