/*
 * Records the target's skew and the way to the end angles at the start, then sets start plus delta
 * times t on each update.
 */
#include "engine/2d/SkewTo.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {
namespace {
// Takes the shorter way round.
float shorterTurn(float delta) {
  // From 170 to −170 the delta of −340 becomes 20. Exactly 180 or −180 stays, and one correction
  // is enough for deltas up to 540 either way.
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}
}  // namespace

SkewTo* SkewTo::create(float t, float sx, float sy) {
  return autoreleasedAfter(new (std::nothrow) SkewTo(), [&](SkewTo* made) { return made->initWithDuration(t, sx, sy); });
}

bool SkewTo::initWithDuration(float t, float sx, float sy) {
  ActionInterval::initWithDuration(t);
  _endSkewX = sx;
  _endSkewY = sy;
  return true;
}

// Copies the end angles; the start angles are read from the target when the copy starts.
SkewTo* SkewTo::clone() const { return create(_duration, _endSkewX, _endSkewY); }

void SkewTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startSkewX = std::fmod(target->getSkewX(), 180.0f);
  _deltaX = shorterTurn(_endSkewX - _startSkewX);
  _startSkewY = std::fmod(target->getSkewY(), 360.0f);
  _deltaY = shorterTurn(_endSkewY - _startSkewY);
}

void SkewTo::update(float t) {
  if (_target == nullptr) return;
  _target->setSkewX(_startSkewX + _deltaX * t);
  _target->setSkewY(_startSkewY + _deltaY * t);
}

}  // namespace engine
