#include "engine/2d/ScaleBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s, s); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.0f); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
  return autoreleasedAfter(new (std::nothrow) ScaleBy(),
                           [&](ScaleBy* made) { return made->initWithDuration(duration, sx, sy, sz); });
}

ScaleBy* ScaleBy::reverse() const { return create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY, 1.0f / _endScaleZ); }

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  _deltaX = _startScaleX * _endScaleX - _startScaleX;
  _deltaY = _startScaleY * _endScaleY - _startScaleY;
  _deltaZ = _startScaleZ * _endScaleZ - _startScaleZ;
}

}  // namespace engine
