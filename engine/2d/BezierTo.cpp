/*
 * Turns absolute points into the offsets that the inherited update() works with, once the start is
 * known.
 */
#include "engine/2d/BezierTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

BezierTo* BezierTo::create(float t, const BezierConfig& c) {
  return autoreleasedAfter(new (std::nothrow) BezierTo(), [&](BezierTo* made) { return made->initWithDuration(t, c); });
}

bool BezierTo::initWithDuration(float t, const BezierConfig& c) {
  ActionInterval::initWithDuration(t);
  _toConfig = c;
  return true;
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  // The base call above must come first, as it sets _startPosition. _toConfig stays absolute, so
  // clones and restarts can begin elsewhere.
  _config.controlPoint1 = _toConfig.controlPoint1 - _startPosition;
  _config.controlPoint2 = _toConfig.controlPoint2 - _startPosition;
  _config.endPosition = _toConfig.endPosition - _startPosition;
}

}  // namespace engine
