// Carries an accelerometer reading to the acceleration listeners. Nothing on
// the desktop raises it; it exists so the listener's adapter has a defined
// source for the reading it passes on.
#pragma once

#include "engine/base/Acceleration.h"
#include "engine/base/Event.h"

namespace engine {

class EventAcceleration : public Event {
 public:
  explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}

  Acceleration* getAcceleration() { return &_acc; }

 private:
  Acceleration _acc;
};

}  // namespace engine
