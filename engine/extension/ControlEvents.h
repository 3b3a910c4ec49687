// The events and states every value control shares. Events are single bits of
// a 32-bit mask, so one registration or one send can name several at once;
// masks are always handled from the lowest bit up.
#pragma once

#include <cstdint>

namespace engine {
class Ref;
}

namespace engine::extension {

enum class ControlEvent : uint32_t {
  TOUCH_DOWN = 1 << 0,
  DRAG_INSIDE = 1 << 1,
  DRAG_OUTSIDE = 1 << 2,
  DRAG_ENTER = 1 << 3,
  DRAG_EXIT = 1 << 4,
  TOUCH_UP_INSIDE = 1 << 5,
  TOUCH_UP_OUTSIDE = 1 << 6,
  TOUCH_CANCEL = 1 << 7,
  VALUE_CHANGED = 1 << 8,
};

// How many event bits are defined; bits above them are ignored.
inline constexpr int kControlEventCount = 9;

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr bool hasEvent(ControlEvent mask, ControlEvent bit) {
  return (static_cast<uint32_t>(mask) & static_cast<uint32_t>(bit)) != 0;
}

enum class ControlState : uint32_t {
  NORMAL = 1,
  DISABLED = 4,
};

// A member function of the target's class taking the sender and the event.
using ControlHandler = void (Ref::*)(Ref* sender, ControlEvent event);

// Turns a member function of any class derived from Ref into a handler.
template <class Target>
ControlHandler controlHandler(void (Target::*method)(Ref*, ControlEvent)) {
  return static_cast<ControlHandler>(method);
}

}  // namespace engine::extension
