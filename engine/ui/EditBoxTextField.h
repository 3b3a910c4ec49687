// The text field the edit box hands typing over to on this desktop: drawn by
// the engine, fed by the window's character and key events through the
// text-input dispatcher and by the clipboard. It is one line (Return ends the
// edit) or several (Return starts a new line); in password mode it shows one
// dot per character. Tab and Shift-Tab end the edit, as do Return on one
// line, a touch outside the field, the window losing focus and another
// receiver taking the keyboard.
//
// The text it holds is never written to any log: it may be a password.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/IMEDelegate.h"
#include "engine/base/UTF8Text.h"
#include "engine/ui/EditBoxEndAction.h"

namespace engine {
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
}  // namespace engine

namespace engine::ui {

class EditBoxTextFieldDelegate;

class EditBoxTextField : public Node, public IMEDelegate {
 public:
  // What a paste reads; the window's clipboard unless a test gives another.
  using ClipboardReader = std::function<std::string()>;

  static EditBoxTextField* create(const Size& size);

  EditBoxTextField();
  ~EditBoxTextField() override;

  bool initWithSize(const Size& size);

  void setDelegate(EditBoxTextFieldDelegate* delegate) { _delegate = delegate; }
  void setClipboardReader(ClipboardReader reader) { _clipboardReader = std::move(reader); }

  // Starts an edit: the field takes the keyboard and reports the beginning.
  void openKeyboard();
  // Ends a running edit as a loss of focus would, reporting it.
  void closeKeyboard();
  bool isEditing() const { return _editing; }

  // Replaces the text without reporting a change; the caret goes to its end.
  void setText(const std::string& text);
  const std::string& getText() const { return _textBytes; }
  // Kept for the edit box; the engine draws the placeholder outside an edit.
  void setPlaceholder(const std::string& text) { _placeholder = text; }
  const std::string& getPlaceholder() const { return _placeholder; }

  // A font file (".ttf", ".otf") is drawn from that file, any other name is a
  // system font family; an empty name keeps the current one. Size −1 is two
  // thirds of the field's height.
  void setFont(const std::string& name, int size);
  const std::string& getFontName() const { return _fontName; }
  int getFontSize() const { return _fontSize; }
  void setTextColor(const Color4B& colour);
  // The engine's text alignment: 0 left, 1 centre, 2 right.
  void setTextHorizontalAlignment(int alignment);
  int getTextHorizontalAlignment() const { return _alignment; }

  void setMultiline(bool multiline);
  bool isMultiline() const { return _multiline; }
  void setPassword(bool password);
  bool isPassword() const { return _password; }
  // In UTF-16 code units of the whole text; negative limits nothing. A change
  // that would pass it is refused whole, never cut.
  void setMaxLength(int maxLength) { _maxLength = maxLength; }
  int getMaxLength() const { return _maxLength; }

  // Where the caret stands, in characters from the start.
  size_t getCaret() const { return _caret; }
  // What the field draws: the text, or its dots in password mode.
  std::string getDisplayedText() const;
  Label* getLabel() const { return _label; }

  void setContentSize(const Size& size) override;

  // IMEDelegate: the typed text, deletions and editing keys.
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void didDetachWithIME() override;
  void insertText(const char* text, size_t len) override;
  void deleteBackward() override;
  void controlKey(EventKeyboard::KeyCode keyCode) override;
  const std::string& getContentText() override { return _textBytes; }

  // UTF-16 code units of a UTF-8 text: characters beyond the Basic
  // Multilingual Plane count two.
  static size_t utf16Length(const std::string& utf8);

 private:
  void onKeyPressed(EventKeyboard::KeyCode code);
  void onKeyReleased(EventKeyboard::KeyCode code);
  void insertAtCaret(std::string text);
  void changed();
  void endEditing(EditBoxEndAction action);
  void startListening();
  void stopListening();
  float effectiveFontSize() const;
  void applyFont(Label* label) const;
  void refresh();
  void placeCaret();
  float widthOf(const std::string& text) const;

  EditBoxTextFieldDelegate* _delegate = nullptr;
  ClipboardReader _clipboardReader;

  StringUtils::UTF8Text _text;
  std::string _textBytes;  // _text as one string, kept beside it for getText
  size_t _caret = 0;
  std::string _placeholder;
  std::string _fontName;
  int _fontSize = -1;
  Color4B _textColor = Color4B::WHITE;
  int _alignment = 0;
  bool _multiline = false;
  bool _password = false;
  int _maxLength = -1;

  bool _editing = false;
  bool _shiftDown = false;
  bool _ctrlDown = false;

  Label* _label = nullptr;          // child
  LayerColor* _caretBar = nullptr;  // child
  Label* _measure = nullptr;        // retained, never drawn: measures the text before the caret
  EventListenerKeyboard* _keyListener = nullptr;
  EventListenerTouchOneByOne* _touchListener = nullptr;
  EventListenerCustom* _unfocusListener = nullptr;
};

}  // namespace engine::ui
