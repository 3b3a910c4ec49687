// A game controller connecting or disconnecting, a button changing state or an
// axis moving. Nothing on the desktop raises it; it gives the controller
// listener's adapter its defined source.
#pragma once

#include <cstdint>

#include "engine/base/Event.h"

namespace engine {

class Controller;

class EventController : public Event {
 public:
  enum class ControllerEventType : int32_t {
    CONNECTION = 0,
    BUTTON_STATUS_CHANGED = 1,
    AXIS_STATUS_CHANGED = 2,
  };

  EventController(ControllerEventType type, Controller* controller, int keyCode)
      : Event(Type::GAME_CONTROLLER),
        _controllerEventType(type),
        _controller(controller),
        _keyCode(keyCode) {}
  EventController(Controller* controller, bool isConnected)
      : Event(Type::GAME_CONTROLLER),
        _controllerEventType(ControllerEventType::CONNECTION),
        _controller(controller),
        _isConnected(isConnected) {}

  ControllerEventType getControllerEventType() const { return _controllerEventType; }
  Controller* getController() const { return _controller; }
  int getKeyCode() const { return _keyCode; }
  bool isConnected() const { return _isConnected; }

 private:
  ControllerEventType _controllerEventType;
  Controller* _controller;  // not owned
  int _keyCode = 0;
  bool _isConnected = true;
};

}  // namespace engine
