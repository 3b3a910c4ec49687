/*
 * Fades opacity up to 255, or, as the reverse of another fade, to the value that fade recorded
 * when it started.
 */
#include "engine/2d/FadeIn.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float d) {
  return autoreleasedAfter(new (std::nothrow) FadeIn(), [d](FadeIn* made) { return made->initWithDuration(d, 255); });
}

FadeIn::~FadeIn() {
  if (_reverseAction != nullptr) _reverseAction->release();
}

void FadeIn::setReverseAction(FadeTo* ac) {
  // Retained before the old one is released, so that setting the same action again cannot destroy
  // it.
  if (ac != nullptr) ac->retain();
  if (_reverseAction != nullptr) _reverseAction->release();
  _reverseAction = ac;
}

FadeTo* FadeIn::reverse() const {
  FadeOut* action = FadeOut::create(_duration);
  if (action != nullptr) action->setReverseAction(const_cast<FadeIn*>(this));
  return action;
}

void FadeIn::startWithTarget(Node* target) {
  // Read at start, since the other fade learns its opacity only when it runs.
  _toOpacity = _reverseAction != nullptr ? _reverseAction->_fromOpacity : 255;
  FadeTo::startWithTarget(target);
}

}  // namespace engine
