/*
 * Blends the target's colour from the one recorded in startWithTarget to a fixed end colour, each
 * channel on its own. The start colour is unknown until then, so a clone carries just the end
 * colour and the duration.
 */
#include "engine/2d/TintTo.h"

#include <new>

#include "engine/2d/ActionByte.h"
#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {
namespace {
// From 200 to 100, t = 0.25 gives 175. A t above 1 can pass the byte range: from 200 to 250, t =
// 1.2 gives 260, which becomes 4.
uint8_t channelAt(uint8_t from, uint8_t to, float t) {
  const float start = from;
  return lowByteOfTruncated(start + (static_cast<float>(to) - start) * t);
}
}  // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return autoreleasedAfter(new (std::nothrow) TintTo(),
                           [&](TintTo* made) { return made->initWithDuration(duration, red, green, blue); });
}

TintTo* TintTo::create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  ActionInterval::initWithDuration(duration);
  _to = Color3B(red, green, blue);
  return true;
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target != nullptr) _from = target->getColor();
}

void TintTo::update(float t) {
  if (_target == nullptr) return;
  _target->setColor(Color3B(channelAt(_from.r, _to.r, t), channelAt(_from.g, _to.g, t), channelAt(_from.b, _to.b, t)));
}

}  // namespace engine
