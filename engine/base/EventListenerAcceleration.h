// Receives accelerometer readings. It is registered like any listener, but on
// the desktop no reading ever arrives.
#pragma once

#include <functional>

#include "engine/base/EventListener.h"

namespace engine {

struct Acceleration;

class EventListenerAcceleration : public EventListener {
 public:
  static const std::string LISTENER_ID;

  using AccelerationCallback = std::function<void(Acceleration*, Event*)>;

  static EventListenerAcceleration* create(const AccelerationCallback& callback);

  EventListenerAcceleration() = default;
  bool init(const AccelerationCallback& callback);

  bool checkAvailable() override { return true; }
  EventListenerAcceleration* clone() override;

  AccelerationCallback onAccelerationEvent;
};

}  // namespace engine
