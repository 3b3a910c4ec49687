// Receives key presses and releases.
#pragma once

#include <functional>

#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListener.h"

namespace engine {

// Both callbacks are public and optional, and checkAvailable() reads their current state on each
// call.
class EventListenerKeyboard : public EventListener {
 public:
  static const std::string LISTENER_ID;

  using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

  static EventListenerKeyboard* create();

  EventListenerKeyboard() = default;
  bool init();

  // Either callback alone is enough; with both empty the listener reports itself unavailable.
  bool checkAvailable() override { return onKeyPressed || onKeyReleased; }
  EventListenerKeyboard* clone() override;

  KeyCallback onKeyPressed;
  KeyCallback onKeyReleased;
};

}  // namespace engine
