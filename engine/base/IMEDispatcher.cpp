/*
 * Keeps the list of live delegates and routes keyboard input to the attached one. Delegates enter
 * the list through addDelegate(), and only a listed one can be attached. Text, deletions and
 * control keys go to the attached delegate and are dropped when there is none, while keyboard
 * notifications go to the whole list.
 */
#include "engine/base/IMEDispatcher.h"

#include <algorithm>

#include "engine/base/IMEDelegate.h"
#include "engine/base/Types.h"

namespace engine {

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
  // A function-local static is created once even when first calls race.
  static IMEDispatcher instance;
  return &instance;
}

// Compares addresses only, so a pointer that is not listed can be turned away without being
// dereferenced.
bool IMEDispatcher::isListed(IMEDelegate* delegate) const {
  return std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
  if (delegate == nullptr || isListed(delegate)) return;
  _delegates.push_front(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
  if (delegate == nullptr) return;
  auto found = std::find(_delegates.begin(), _delegates.end(), delegate);
  if (found == _delegates.end()) return;
  // Cleared together with the list entry, so that _attachedDelegate never points to a delegate
  // that has left the list.
  if (_attachedDelegate == delegate) _attachedDelegate = nullptr;
  _delegates.erase(found);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
  if (delegate == nullptr || !isListed(delegate)) return false;
  // Attaching the attached delegate again succeeds without asking it or calling didAttachWithIME()
  // a second time.
  if (_attachedDelegate == delegate) return true;
  if (_attachedDelegate != nullptr) {
    // The new delegate is asked only once the old one has agreed to let go.
    if (!_attachedDelegate->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
    IMEDelegate* old = _attachedDelegate;
    // Cleared before the callback, so the old delegate already sees itself as detached inside
    // didDetachWithIME(). A refusal by either side has returned earlier and leaves the old
    // delegate attached.
    _attachedDelegate = nullptr;
    old->didDetachWithIME();
  } else if (!delegate->canAttachWithIME()) {
    return false;
  }
  _attachedDelegate = delegate;
  delegate->didAttachWithIME();
  return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
  // Only the attached delegate can be detached, and it may refuse; either case returns false and
  // changes nothing.
  if (delegate == nullptr || delegate != _attachedDelegate || !delegate->canDetachWithIME()) return false;
  _attachedDelegate = nullptr;
  delegate->didDetachWithIME();
  return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t len) {
  if (text == nullptr || len == 0 || _attachedDelegate == nullptr) return;
  _attachedDelegate->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
  if (_attachedDelegate != nullptr) _attachedDelegate->deleteBackward();
}

void IMEDispatcher::dispatchControlKey(EventKeyboard::KeyCode keyCode) {
  if (_attachedDelegate != nullptr) _attachedDelegate->controlKey(keyCode);
}

const std::string& IMEDispatcher::getContentText() {
  return _attachedDelegate != nullptr ? _attachedDelegate->getContentText() : EMPTY_STRING;
}

// Runs from the newest delegate to the oldest. All of them get the same info object by non-const
// reference, so a change made by one is seen by the next.
template <typename Notify>
void IMEDispatcher::notifyAll(Notify notify) {
  for (IMEDelegate* delegate : _delegates) notify(delegate);
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) {
  notifyAll([&](IMEDelegate* delegate) { delegate->keyboardWillShow(info); });
}

void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info) {
  notifyAll([&](IMEDelegate* delegate) { delegate->keyboardDidShow(info); });
}

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) {
  notifyAll([&](IMEDelegate* delegate) { delegate->keyboardWillHide(info); });
}

void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info) {
  notifyAll([&](IMEDelegate* delegate) { delegate->keyboardDidHide(info); });
}

}  // namespace engine
