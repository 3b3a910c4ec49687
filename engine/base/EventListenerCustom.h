// Receives the events of one name: the director's frame events, named
// application events and, through subclasses, physics contacts. The listener
// ID is the event name itself.
#pragma once

#include <functional>
#include <string>

#include "engine/base/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
 public:
  using CustomCallback = std::function<void(EventCustom*)>;

  // Also returns a listener for an empty callback; that one is not available.
  static EventListenerCustom* create(const std::string& eventName, const CustomCallback& callback);

  // Subclasses construct themselves and call init with their own event name.
  EventListenerCustom() = default;
  bool init(const ListenerID& listenerId, const CustomCallback& callback);

  bool checkAvailable() override { return hasEventCallback() && onCustomEvent; }
  EventListenerCustom* clone() override;

  CustomCallback onCustomEvent;
};

}  // namespace engine
