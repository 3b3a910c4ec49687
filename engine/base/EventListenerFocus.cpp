#include "engine/base/EventListenerFocus.h"

#include "engine/base/EventFocus.h"

namespace engine {

const std::string EventListenerFocus::LISTENER_ID = "__engine_focus_event";

EventListenerFocus* EventListenerFocus::create() { return createAutoreleased<EventListenerFocus>(); }

bool EventListenerFocus::init() {
  return EventListener::init(Type::FOCUS, LISTENER_ID, [this](Event* event) {
    auto* focusEvent = static_cast<EventFocus*>(event);
    if (onFocusChanged) onFocusChanged(focusEvent->getWidgetLoseFocus(), focusEvent->getWidgetGetFocus());
  });
}

EventListenerFocus* EventListenerFocus::clone() {
  auto* copy = create();
  if (copy == nullptr) return nullptr;
  copy->onFocusChanged = onFocusChanged;
  return copy;
}

}  // namespace engine
