/*
 * Stores the rate that power-curve eases read on each update.
 */
#include "engine/2d/EaseRateAction.h"

namespace engine {

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
  return createEase<EaseRateAction>(action, rate);
}

// The rate is left untouched if the base refuses the action.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
  if (!ActionEase::initWithAction(action)) return false;
  _rate = rate;
  return true;
}

}  // namespace engine
