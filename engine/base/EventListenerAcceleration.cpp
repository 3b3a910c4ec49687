#include "engine/base/EventListenerAcceleration.h"

#include "engine/base/EventAcceleration.h"

namespace engine {

const std::string EventListenerAcceleration::LISTENER_ID = "__engine_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(const AccelerationCallback& callback) {
  return createAutoreleased<EventListenerAcceleration>(callback);
}

bool EventListenerAcceleration::init(const AccelerationCallback& callback) {
  onAccelerationEvent = callback;
  return EventListener::init(Type::ACCELERATION, LISTENER_ID, [this](Event* event) {
    if (onAccelerationEvent) {
      onAccelerationEvent(static_cast<EventAcceleration*>(event)->getAcceleration(), event);
    }
  });
}

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

}  // namespace engine
