/*
 * Builds and copies listeners that take touches singly. clone() carries over the callbacks and
 * also the claim list and the swallow setting.
 */
#include "engine/base/EventListenerTouchOneByOne.h"

namespace engine {

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__engine_touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAutoreleased<EventListenerTouchOneByOne>();
}

// The dispatcher calls the touch callbacks itself, so no event adapter is installed.
bool EventListenerTouchOneByOne::init() {
  return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
  auto* copy = create();
  if (copy == nullptr) return nullptr;
  copy->onTouchBegan = onTouchBegan;
  copy->onTouchMoved = onTouchMoved;
  copy->onTouchEnded = onTouchEnded;
  copy->onTouchCancelled = onTouchCancelled;
  // Only pointers are copied, so right after cloning both listeners list the same touches as
  // claimed.
  copy->_claimedTouches = _claimedTouches;
  copy->_needSwallow = _needSwallow;
  return copy;
}

}  // namespace engine
