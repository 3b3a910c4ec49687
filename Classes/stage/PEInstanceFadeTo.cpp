/*
 * Carries a fade out through the instance's setAlpha instead of on the target node, so the stored
 * opacity and the sprite's change together.
 */
#include "stage/PEInstanceFadeTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"
#include "stage/PEInstance.h"

PEInstanceFadeTo* PEInstanceFadeTo::create(float duration, uint8_t opacity, PEInstance* instance) {
  return engine::autoreleasedAfter(new (std::nothrow) PEInstanceFadeTo(), [&](PEInstanceFadeTo* made) {
    made->_instance = instance;
    return made->initWithDuration(duration, opacity);
  });
}

void PEInstanceFadeTo::startWithTarget(engine::Node* target) {
  FadeTo::startWithTarget(target);
  if (_instance) _fromOpacity = _instance->_alpha;
}

void PEInstanceFadeTo::update(float t) {
  if (!_instance) return;
  const float from = _fromOpacity;
  // Halfway from 200 to 50 this gives 200 - 150 * 0.5 = 125; the cast drops fractions.
  _instance->setAlpha(static_cast<uint8_t>(static_cast<int>(from + (static_cast<float>(_toOpacity) - from) * t)));
}
