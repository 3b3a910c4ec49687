#include "engine/base/EventListenerCustom.h"

#include "engine/base/EventCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const CustomCallback& callback) {
  return createAutoreleased<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const ListenerID& listenerId, const CustomCallback& callback) {
  onCustomEvent = callback;
  return EventListener::init(Type::CUSTOM, listenerId, [this](Event* event) {
    if (onCustomEvent) onCustomEvent(static_cast<EventCustom*>(event));
  });
}

EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), onCustomEvent); }

}  // namespace engine
