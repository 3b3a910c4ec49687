// Knows every live text-input delegate and which one, at most one at a time,
// is attached to the keyboard, and forwards typed text, deletions and control
// keys to that one. Main thread only; only its first creation is guarded.
#pragma once

#include <cstddef>
#include <list>
#include <string>

#include "engine/base/EventKeyboard.h"

namespace engine {

class IMEDelegate;
struct IMEKeyboardNotificationInfo;

class IMEDispatcher {
 public:
  // The one dispatcher, created on first use and destroyed at process exit.
  static IMEDispatcher* sharedDispatcher();

  // Newest first; a delegate is listed at most once.
  void addDelegate(IMEDelegate* delegate);
  // Taking out the attached delegate detaches it without any callback.
  void removeDelegate(IMEDelegate* delegate);

  // Both sides must agree: the attached delegate to let go, the new one to take over.
  bool attachDelegateWithIME(IMEDelegate* delegate);
  bool detachDelegateWithIME(IMEDelegate* delegate);

  void dispatchInsertText(const char* text, size_t len);
  void dispatchDeleteBackward();
  void dispatchControlKey(EventKeyboard::KeyCode keyCode);
  // The attached delegate's text, or an empty one.
  const std::string& getContentText();

  // Keyboard notifications reach every listed delegate, attached or not.
  void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
  void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
  void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
  void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);

  IMEDelegate* getAttachedDelegate() const { return _attachedDelegate; }

 private:
  IMEDispatcher() = default;

  bool isListed(IMEDelegate* delegate) const;
  template <typename Notify>
  void notifyAll(Notify notify);

  std::list<IMEDelegate*> _delegates;
  IMEDelegate* _attachedDelegate = nullptr;  // always one of _delegates, or null
};

}  // namespace engine
