/*
 * Forwards start, stop and progress to a retained inner action, while the inherited step keeps the
 * time. Subclasses can pass a reshaped progress through updateInner.
 */
#include "engine/2d/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

ActionEase::~ActionEase() {
  if (_inner != nullptr) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
  if (action == nullptr) return false;
  if (!ActionInterval::initWithDuration(action->getDuration())) return false;
  // Retained before the old one is released, so initialising again with the same action cannot
  // free it in between.
  action->retain();
  if (_inner != nullptr) _inner->release();
  _inner = action;
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  if (target == nullptr || _inner == nullptr) {
    log("ActionEase::startWithTarget error: target or _inner is nullptr!");
    return;
  }
  ActionInterval::startWithTarget(target);
  // The inner action gets its target here, which is what updateInner checks for.
  _inner->startWithTarget(_target);
}

void ActionEase::stop() {
  if (_inner != nullptr) _inner->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) { updateInner(t); }

void ActionEase::updateInner(float eased) {
  // A refused start leaves the inner action without a target to move.
  if (_inner != nullptr && _inner->getTarget() != nullptr) _inner->update(eased);
}

}  // namespace engine
