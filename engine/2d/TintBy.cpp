/*
 * Adds a signed amount to each colour channel in proportion to progress. startWithTarget records
 * the colour found at that moment, and update works from that record, not from the last colour
 * set, so rounding does not build up over frames.
 */
#include "engine/2d/TintBy.h"

#include <new>

#include "engine/2d/ActionByte.h"
#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {
namespace {
// From 250 with a delta of 20, t = 0.5 gives 260, whose low byte is 4.
uint8_t channelAt(int16_t from, int16_t delta, float t) {
  return lowByteOfTruncated(static_cast<float>(delta) * t + static_cast<float>(from));
}
}  // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return autoreleasedAfter(new (std::nothrow) TintBy(), [&](TintBy* made) {
    return made->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
  });
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  ActionInterval::initWithDuration(duration);
  _deltaR = deltaRed;
  _deltaG = deltaGreen;
  _deltaB = deltaBlue;
  return true;
}

TintBy* TintBy::reverse() const {
  return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                static_cast<int16_t>(-_deltaB));
}

// The colour is read anew at each start, so running the action again adds the deltas to the colour
// reached by then.
void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target == nullptr) return;
  const Color3B& color = target->getColor();
  _fromR = color.r;
  _fromG = color.g;
  _fromB = color.b;
}

void TintBy::update(float t) {
  if (_target == nullptr) return;
  _target->setColor(
      Color3B(channelAt(_fromR, _deltaR, t), channelAt(_fromG, _deltaG, t), channelAt(_fromB, _deltaB, t)));
}

}  // namespace engine
