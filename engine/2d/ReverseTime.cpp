#include "engine/2d/ReverseTime.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Log.h"

namespace engine {

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
  if (action == nullptr) return nullptr;
  FiniteTimeAction* copy = action->clone();
  return autoreleasedAfter(new (std::nothrow) ReverseTime(),
                           [copy](ReverseTime* made) { return made->initWithAction(copy); });
}

ReverseTime::~ReverseTime() {
  if (_other != nullptr) _other->release();
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
  if (action == nullptr || action == _other) {
    log("ReverseTime::initWithAction error: action is null or action equal to _other");
    return false;
  }
  ActionInterval::initWithDuration(action->getDuration());
  action->retain();
  if (_other != nullptr) _other->release();
  _other = action;
  return true;
}

ReverseTime* ReverseTime::clone() const { return create(_other->clone()); }

ActionInterval* ReverseTime::reverse() const { return dynamic_cast<ActionInterval*>(_other->clone()); }

void ReverseTime::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _other->startWithTarget(target);
}

void ReverseTime::stop() {
  _other->stop();
  ActionInterval::stop();
}

void ReverseTime::update(float t) {
  if (_other != nullptr) _other->update(1.0f - t);
}

}  // namespace engine
