/*
 * Turns the given angles into offsets from the target's skew at the start, and leaves the
 * interpolation to the inherited update.
 */
#include "engine/2d/SkewBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

SkewBy* SkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
  return autoreleasedAfter(new (std::nothrow) SkewBy(),
                           [&](SkewBy* made) { return made->initWithDuration(t, deltaSkewX, deltaSkewY); });
}

bool SkewBy::initWithDuration(float t, float deltaSkewX, float deltaSkewY) {
  SkewTo::initWithDuration(t, deltaSkewX, deltaSkewY);
  _skewX = deltaSkewX;
  _skewY = deltaSkewY;
  return true;
}

void SkewBy::startWithTarget(Node* target) {
  SkewTo::startWithTarget(target);
  // Must follow the base start, which sets the start angles and writes shortened deltas; replacing
  // those keeps a turn of 270 degrees at 270.
  _deltaX = _skewX;
  _deltaY = _skewY;
  _endSkewX = _startSkewX + _deltaX;
  _endSkewY = _startSkewY + _deltaY;
}

}  // namespace engine
