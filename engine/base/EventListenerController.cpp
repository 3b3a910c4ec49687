#include "engine/base/EventListenerController.h"

#include "engine/base/Controller.h"
#include "engine/base/EventController.h"

namespace engine {

const std::string EventListenerController::LISTENER_ID = "__engine_controller";

EventListenerController* EventListenerController::create() {
  return createAutoreleased<EventListenerController>();
}

bool EventListenerController::init() {
  return EventListener::init(Type::GAME_CONTROLLER, LISTENER_ID,
                             [this](Event* event) { onEvent(static_cast<EventController*>(event)); });
}

void EventListenerController::onEvent(EventController* event) const {
  Controller* controller = event->getController();
  switch (event->getControllerEventType()) {
    case EventController::ControllerEventType::CONNECTION: {
      const ConnectionCallback& callback = event->isConnected() ? onConnected : onDisconnected;
      if (callback) callback(controller, event);
      break;
    }
    case EventController::ControllerEventType::BUTTON_STATUS_CHANGED:
      onButtonChanged(event);
      break;
    case EventController::ControllerEventType::AXIS_STATUS_CHANGED:
      if (onAxisEvent) onAxisEvent(controller, event->getKeyCode(), event);
      break;
  }
}

// A press, a release or a held button, told apart by the button's state now
// and at the update before.
void EventListenerController::onButtonChanged(EventController* event) const {
  Controller* controller = event->getController();
  const int keyCode = event->getKeyCode();
  const bool pressedNow = controller->getKeyStatus(keyCode).isPressed;
  const bool pressedBefore = controller->getPreviousKeyStatus(keyCode).isPressed;
  const KeyCallback* callback = nullptr;
  if (pressedNow && !pressedBefore) {
    callback = &onKeyDown;
  } else if (!pressedNow && pressedBefore) {
    callback = &onKeyUp;
  } else if (pressedNow && pressedBefore) {
    callback = &onKeyRepeat;
  }
  if (callback != nullptr && *callback) (*callback)(controller, keyCode, event);
}

}  // namespace engine
