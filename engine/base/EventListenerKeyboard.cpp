#include "engine/base/EventListenerKeyboard.h"

namespace engine {

const std::string EventListenerKeyboard::LISTENER_ID = "__engine_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

bool EventListenerKeyboard::init() {
  // The adapter reads the callbacks through the listener, so callbacks
  // assigned after creation take effect.
  return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
    auto* keyboardEvent = static_cast<EventKeyboard*>(event);
    const KeyCallback& callback = keyboardEvent->isPressed() ? onKeyPressed : onKeyReleased;
    if (callback) callback(keyboardEvent->getKeyCode(), event);
  });
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
  auto* copy = create();
  if (copy == nullptr) return nullptr;
  copy->onKeyPressed = onKeyPressed;
  copy->onKeyReleased = onKeyReleased;
  return copy;
}

}  // namespace engine
