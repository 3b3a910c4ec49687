// The touches of one phase (began, moved, ended or cancelled).
//
// The event neither owns nor retains its touches: the window's input handling
// keeps them alive until the event for their end has been dispatched.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
 public:
  // Room reserved for the most simultaneous touches the window tracks; not a cap.
  static const int MAX_TOUCHES = 15;

  enum class EventCode : int32_t {
    BEGAN = 0,
    MOVED = 1,
    ENDED = 2,
    CANCELLED = 3,
  };

  EventTouch() : Event(Type::TOUCH) { _touches.reserve(MAX_TOUCHES); }

  EventCode getEventCode() const { return _eventCode; }
  void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
  const std::vector<Touch*>& getTouches() const { return _touches; }
  void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

 private:
  EventCode _eventCode = EventCode::BEGAN;
  std::vector<Touch*> _touches;
};

}  // namespace engine
