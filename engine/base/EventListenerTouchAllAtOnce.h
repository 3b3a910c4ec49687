// Receives every touch of a phase together, after the one-by-one listeners
// have had them; touches a one-by-one listener swallowed are left out.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/EventListener.h"

namespace engine {

class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static const std::string LISTENER_ID;

  using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

  static EventListenerTouchAllAtOnce* create();

  EventListenerTouchAllAtOnce() = default;
  bool init();

  bool checkAvailable() override;
  EventListenerTouchAllAtOnce* clone() override;

  TouchesCallback onTouchesBegan;
  TouchesCallback onTouchesMoved;
  TouchesCallback onTouchesEnded;
  TouchesCallback onTouchesCancelled;
};

}  // namespace engine
