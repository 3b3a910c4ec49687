#include "engine/2d/ResizeTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Node.h"

namespace engine {

ResizeTo* ResizeTo::create(float duration, const Size& finalSize) {
  return autoreleasedAfter(new (std::nothrow) ResizeTo(),
                           [&](ResizeTo* made) { return made->initWithDuration(duration, finalSize); });
}

bool ResizeTo::initWithDuration(float duration, const Size& finalSize) {
  ActionInterval::initWithDuration(duration);
  _finalSize = finalSize;
  return true;
}

void ResizeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _initialSize = target->getContentSize();
  _sizeDelta = _finalSize - _initialSize;
}

void ResizeTo::update(float t) {
  if (_target != nullptr) _target->setContentSize(_initialSize + _sizeDelta * t);
}

}  // namespace engine
