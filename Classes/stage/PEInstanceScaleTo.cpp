/*
 * Scales an instance over time by passing every step to the instance's setScale, with start values
 * read from the instance.
 */
#include "stage/PEInstanceScaleTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "stage/PEInstance.h"

PEInstanceScaleTo* PEInstanceScaleTo::create(float duration, float sx, float sy, PEInstance* instance) {
  return engine::autoreleasedAfter(new (std::nothrow) PEInstanceScaleTo(), [&](PEInstanceScaleTo* made) {
    made->_instance = instance;
    return made->initWithDuration(duration, sx, sy);
  });
}

void PEInstanceScaleTo::startWithTarget(engine::Node* target) {
  ScaleTo::startWithTarget(target);
  if (!_instance) return;
  // Has to follow the base call, whose own start and delta these replace. From 1 to 3, t = 0.5
  // gives 2.
  _startScaleX = _instance->_scaleX;
  _startScaleY = _instance->_scaleY;
  _deltaX = _endScaleX - _startScaleX;
  _deltaY = _endScaleY - _startScaleY;
}

void PEInstanceScaleTo::update(float t) {
  if (_instance) _instance->setScale(_startScaleX + _deltaX * t, _startScaleY + _deltaY * t);
}
