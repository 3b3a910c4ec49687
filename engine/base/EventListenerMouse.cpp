/*
 * Turns generic events into mouse callbacks: init() registers an adapter that casts each event and
 * hands it to onEvent(), which picks the callback by event type. clone() starts from create() and
 * copies the four callbacks across.
 */
#include "engine/base/EventListenerMouse.h"

namespace engine {

const std::string EventListenerMouse::LISTENER_ID = "__engine_mouse";

EventListenerMouse* EventListenerMouse::create() { return createAutoreleased<EventListenerMouse>(); }

bool EventListenerMouse::init() {
  return EventListener::init(Type::MOUSE, LISTENER_ID,
                             [this](Event* event) { onEvent(static_cast<EventMouse*>(event)); });
}

void EventListenerMouse::onEvent(EventMouse* event) const {
  // Indexed by the mouse event type; MOUSE_NONE and unknown types reach nothing.
  const MouseCallback* const byType[] = {nullptr, &onMouseDown, &onMouseUp, &onMouseMove, &onMouseScroll};
  // The table order must follow the enum values: MOUSE_SCROLL is 4 and selects the fifth entry. A
  // negative type turns into a huge index and fails the bound check.
  const auto index = static_cast<size_t>(event->getMouseEventType());
  if (index >= std::size(byType) || byType[index] == nullptr) return;
  const MouseCallback& callback = *byType[index];
  if (callback) callback(event);
}

EventListenerMouse* EventListenerMouse::clone() {
  auto* copy = create();
  if (copy == nullptr) return nullptr;
  copy->onMouseDown = onMouseDown;
  copy->onMouseUp = onMouseUp;
  copy->onMouseMove = onMouseMove;
  copy->onMouseScroll = onMouseScroll;
  return copy;
}

}  // namespace engine
