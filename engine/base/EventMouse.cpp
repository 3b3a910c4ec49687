/*
 * Tracks the cursor in view coordinates and converts points only when a location is asked for.
 */
#include "engine/base/EventMouse.h"

#include "engine/base/Director.h"

namespace engine {

void EventMouse::setCursorPosition(float x, float y) {
  _x = x;
  _y = y;
  // The old point must be saved before it is overwritten: after (10,20) and then (13,25), the
  // previous point is (10,20).
  _prevPoint = _point;
  _point = Vec2(x, y);
  if (!_startPointCaptured) {
    _startPoint = _point;
    _startPointCaptured = true;
  }
}

Vec2 EventMouse::getLocation() const { return Director::getInstance()->convertToGL(_point); }

Vec2 EventMouse::getPreviousLocation() const { return Director::getInstance()->convertToGL(_prevPoint); }

Vec2 EventMouse::getStartLocation() const { return Director::getInstance()->convertToGL(_startPoint); }

// Both ends are converted first, so the difference is in drawing coordinates.
Vec2 EventMouse::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace engine
