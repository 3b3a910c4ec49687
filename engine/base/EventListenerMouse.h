// Receives mouse button, movement and wheel events; it is always available,
// and callbacks left empty ignore their events.
#pragma once

#include <functional>

#include "engine/base/EventListener.h"
#include "engine/base/EventMouse.h"

namespace engine {

class EventListenerMouse : public EventListener {
 public:
  static const std::string LISTENER_ID;

  using MouseCallback = std::function<void(EventMouse*)>;

  static EventListenerMouse* create();

  EventListenerMouse() = default;
  bool init();

  bool checkAvailable() override { return true; }
  EventListenerMouse* clone() override;

  MouseCallback onMouseDown;
  MouseCallback onMouseUp;
  MouseCallback onMouseMove;
  MouseCallback onMouseScroll;

 private:
  void onEvent(EventMouse* event) const;
};

}  // namespace engine
