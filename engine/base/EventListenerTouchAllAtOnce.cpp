/*
 * Builds and copies listeners that take touches in groups through four optional callbacks, one per
 * phase. init() installs a null adapter, so checkAvailable() judges a listener by its callbacks
 * alone.
 */
#include "engine/base/EventListenerTouchAllAtOnce.h"

namespace engine {

const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__engine_touch_all_at_once";

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  return createAutoreleased<EventListenerTouchAllAtOnce>();
}

// The dispatcher calls the touch callbacks itself, so no event adapter is installed.
bool EventListenerTouchAllAtOnce::init() {
  return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

// A callback for one phase is enough to make the listener available.
bool EventListenerTouchAllAtOnce::checkAvailable() {
  return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
  auto* copy = create();
  // create() may yield null, which is passed on before any callback is written.
  if (copy == nullptr) return nullptr;
  copy->onTouchesBegan = onTouchesBegan;
  copy->onTouchesMoved = onTouchesMoved;
  copy->onTouchesEnded = onTouchesEnded;
  copy->onTouchesCancelled = onTouchesCancelled;
  return copy;
}

}  // namespace engine
