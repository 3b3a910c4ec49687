// A mouse button, movement or wheel event.
//
// Points are kept in view coordinates (origin top left, y down) as the window
// reports them; the get...Location() forms convert them into the engine's
// drawing coordinates with the director's state at the time of the call.
#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/math/Vec2.h"

namespace engine {

class EventMouse : public Event {
 public:
  enum class MouseEventType : int32_t {
    MOUSE_NONE = 0,
    MOUSE_DOWN = 1,
    MOUSE_UP = 2,
    MOUSE_MOVE = 3,
    MOUSE_SCROLL = 4,
  };

  // Buttons above the middle one pass through as the platform's button number.
  enum class MouseButton : int32_t {
    BUTTON_UNSET = -1,
    BUTTON_LEFT = 0,
    BUTTON_RIGHT = 1,
    BUTTON_MIDDLE = 2,
  };

  explicit EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), _mouseEventType(mouseEventCode) {}

  MouseEventType getMouseEventType() const { return _mouseEventType; }

  // The first position given becomes the start point; each later one pushes
  // the current point into the previous one.
  void setCursorPosition(float x, float y);
  float getCursorX() const { return _x; }
  float getCursorY() const { return _y; }

  void setMouseButton(MouseButton button) { _mouseButton = button; }
  MouseButton getMouseButton() const { return _mouseButton; }

  // Stored as given: the window already negates the vertical wheel offset.
  void setScrollData(float scrollX, float scrollY) {
    _scrollX = scrollX;
    _scrollY = scrollY;
  }
  float getScrollX() const { return _scrollX; }
  float getScrollY() const { return _scrollY; }

  Vec2 getLocationInView() const { return _point; }
  Vec2 getPreviousLocationInView() const { return _prevPoint; }
  Vec2 getStartLocationInView() const { return _startPoint; }

  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;
  Vec2 getDelta() const;

 private:
  MouseEventType _mouseEventType;
  MouseButton _mouseButton = MouseButton::BUTTON_UNSET;
  float _x = 0.0f;
  float _y = 0.0f;
  float _scrollX = 0.0f;
  float _scrollY = 0.0f;
  bool _startPointCaptured = false;
  Vec2 _startPoint;
  Vec2 _point;
  Vec2 _prevPoint;
};

}  // namespace engine
