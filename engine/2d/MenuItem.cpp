/*
 * Keeps an item's callback and flags: a Menu calls selected and unselected as the touch moves,
 * then activate when it lifts.
 */
#include "engine/2d/MenuItem.h"

#include <cstdio>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
  return autoreleasedAfter(new (std::nothrow) MenuItem(),
                           [&callback](MenuItem* item) { return item->initWithCallback(callback); });
}

bool MenuItem::initWithCallback(const Callback& callback) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _callback = callback;
  _enabled = true;
  _selected = false;
  return true;
}

std::string MenuItem::getDescription() const {
  char text[64];
  // Needs at most 31 bytes with an 11-character tag.
  std::snprintf(text, sizeof(text), "<MenuItem | tag = %d>", _tag);
  return text;
}

void MenuItem::activate() {
  // Calling an empty std::function throws, hence the second test.
  if (_enabled && _callback) _callback(this);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

// Ignores scale. Size 100 by 40, anchor (0.5, 0.5) and position (200, 100) give an origin of (150,
// 80).
Rect MenuItem::rect() const {
  return Rect(_position.x - _contentSize.width * _anchorPoint.x,
              _position.y - _contentSize.height * _anchorPoint.y, _contentSize.width, _contentSize.height);
}

}  // namespace engine
