/*
 * Fades opacity down to 0, or undoes an earlier fade by returning to where it began: a fade in
 * from 40 is reversed to 40.
 */
#include "engine/2d/FadeOut.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float d) {
  return autoreleasedAfter(new (std::nothrow) FadeOut(),
                           [d](FadeOut* made) { return made->initWithDuration(d, 0); });
}

FadeOut::~FadeOut() {
  if (_reverseAction != nullptr) _reverseAction->release();
}

void FadeOut::setReverseAction(FadeTo* ac) {
  // Retain comes first in case ac is the action already held.
  if (ac != nullptr) ac->retain();
  if (_reverseAction != nullptr) _reverseAction->release();
  _reverseAction = ac;
}

FadeTo* FadeOut::reverse() const {
  FadeIn* action = FadeIn::create(_duration);
  if (action != nullptr) action->setReverseAction(const_cast<FadeOut*>(this));
  return action;
}

void FadeOut::startWithTarget(Node* target) {
  // Replaces the 0 set by create; the earlier fade must have started for its opacity to be
  // meaningful.
  _toOpacity = _reverseAction != nullptr ? _reverseAction->_fromOpacity : 0;
  FadeTo::startWithTarget(target);
}

}  // namespace engine
