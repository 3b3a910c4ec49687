#include "engine/2d/ScaleTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.0f); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
  return autoreleasedAfter(new (std::nothrow) ScaleTo(),
                           [&](ScaleTo* made) { return made->initWithDuration(duration, sx, sy, sz); });
}

bool ScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s, s); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy) { return initWithDuration(duration, sx, sy, 1.0f); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
  ActionInterval::initWithDuration(duration);
  _endScaleX = sx;
  _endScaleY = sy;
  _endScaleZ = sz;
  return true;
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _startScaleX = target->getScaleX();
  _startScaleY = target->getScaleY();
  _startScaleZ = target->getScaleZ();
  _deltaX = _endScaleX - _startScaleX;
  _deltaY = _endScaleY - _startScaleY;
  _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float t) {
  if (_target == nullptr) return;
  _target->setScaleX(_startScaleX + _deltaX * t);
  _target->setScaleY(_startScaleY + _deltaY * t);
  _target->setScaleZ(_startScaleZ + _deltaZ * t);
}

}  // namespace engine
