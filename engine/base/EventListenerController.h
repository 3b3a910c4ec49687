// Receives game-controller connections, button changes and axis moves. Nothing
// on the desktop reports controllers, so it is never called there.
#pragma once

#include <functional>

#include "engine/base/EventListener.h"

namespace engine {

class Controller;
class EventController;

class EventListenerController : public EventListener {
 public:
  static const std::string LISTENER_ID;

  using ConnectionCallback = std::function<void(Controller*, Event*)>;
  using KeyCallback = std::function<void(Controller*, int keyCode, Event*)>;

  static EventListenerController* create();

  EventListenerController() = default;
  bool init();

  bool checkAvailable() override { return true; }
  // Controller listeners cannot be copied.
  EventListenerController* clone() override { return nullptr; }

  ConnectionCallback onConnected;
  ConnectionCallback onDisconnected;
  KeyCallback onKeyDown;
  KeyCallback onKeyUp;
  KeyCallback onKeyRepeat;
  KeyCallback onAxisEvent;

 private:
  void onEvent(EventController* event) const;
  void onButtonChanged(EventController* event) const;
};

}  // namespace engine
