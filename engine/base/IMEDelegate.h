// Anything that can receive typed text: the text edit box is the one in use.
//
// A delegate is known to the text-input dispatcher from construction to
// destruction; at most one delegate at a time is attached and receives the
// text. A delegate that wants text overrides canAttachWithIME (and
// canDetachWithIME, or it can never be replaced or detached) and the text
// operations.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/EventKeyboard.h"
#include "engine/math/Rect.h"

namespace engine {

// What the on-screen keyboard reports as it appears or disappears. Desktop
// keyboards send no such notifications.
struct IMEKeyboardNotificationInfo {
  Rect begin;
  Rect end;
  float duration = 0.0f;
};

class IMEDelegate {
 public:
  virtual ~IMEDelegate();

  virtual bool attachWithIME();
  virtual bool detachWithIME();

  virtual bool canAttachWithIME() { return false; }
  virtual void didAttachWithIME() {}
  virtual bool canDetachWithIME() { return false; }
  virtual void didDetachWithIME() {}

  // UTF-8 bytes, not terminated.
  virtual void insertText(const char* /*text*/, size_t /*len*/) {}
  virtual void deleteBackward() {}
  virtual void controlKey(EventKeyboard::KeyCode /*keyCode*/) {}
  virtual const std::string& getContentText();

  virtual void keyboardWillShow(IMEKeyboardNotificationInfo& /*info*/) {}
  virtual void keyboardDidShow(IMEKeyboardNotificationInfo& /*info*/) {}
  virtual void keyboardWillHide(IMEKeyboardNotificationInfo& /*info*/) {}
  virtual void keyboardDidHide(IMEKeyboardNotificationInfo& /*info*/) {}

 protected:
  IMEDelegate();
  IMEDelegate(const IMEDelegate&) = delete;
  IMEDelegate& operator=(const IMEDelegate&) = delete;
};

}  // namespace engine
