/*
 * Runs an inner action in step with the wrapper: start and stop are passed on, and update sets the
 * inner amplitude rate before the inner progress.
 */
#include "engine/2d/AmplitudeAction.h"

namespace engine {

AmplitudeAction::~AmplitudeAction() {
  if (_inner != nullptr) _inner->release();
}

bool AmplitudeAction::initWithAction(ActionInterval* action, float duration) {
  if (action == nullptr || !ActionInterval::initWithDuration(duration)) return false;
  _rate = 1.0f;
  // Retained before the old one is released, so passing the current inner action again cannot
  // destroy it.
  action->retain();
  if (_inner != nullptr) _inner->release();
  _inner = action;
  return true;
}

void AmplitudeAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(target);
}

void AmplitudeAction::stop() {
  _inner->stop();
  ActionInterval::stop();
}

void AmplitudeAction::update(float t) {
  _inner->setAmplitudeRate(amplitude(t));
  _inner->update(t);
}

}  // namespace engine
