/*
 * Runs an engine-drawn text field that holds the text and caret, takes typed, pasted and editing
 * input, and reports to a delegate. openKeyboard attaches to the text-input dispatcher and starts
 * the listeners; endEditing undoes both, whichever way the edit ends. Typing and pasting meet in
 * insertAtCaret, and each accepted change by the user goes through changed, which renews
 * _textBytes, redraws and then tells the delegate. The caret counts characters, not bytes, and
 * must stay between zero and the text's length. refresh lays out the label and ends in placeCaret,
 * which measures text with a second, undrawn label.
 */
#include "engine/ui/EditBoxTextField.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/EditBoxTextFieldDelegate.h"
#include "platform/Platform.h"

namespace engine::ui {
namespace {

using KeyCode = EventKeyboard::KeyCode;

// The dot a password field shows for every character.
constexpr const char* kPasswordDot = "\xE2\x97\x8F";
// Room between the field's edges and its text.
constexpr float kPadding = 4.0f;
constexpr float kCaretWidth = 2.0f;
// Ahead of the scene's own keyboard and touch listeners, so the field sees
// the keys and the touch that ends its edit first.
constexpr int kListenerPriority = -100;

// Compares from the end backwards and lowers only the name's letters, so the suffixes passed in
// must be lower case: "Arial.TTF" matches ".ttf".
bool isFontFile(const std::string& name) {
  auto endsWith = [&](const char* suffix) {
    const std::string tail(suffix);
    // The comparison reads as many characters of the name as the suffix has, so a shorter name
    // must be turned away first.
    if (name.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), name.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return endsWith(".ttf") || endsWith(".otf");
}

// A line break in text pasted into a one-line field becomes a space, as the
// field has no second line to put it on.
std::string withoutLineBreaks(std::string text) {
  // Only '\n' leaves a space while '\r' is dropped, so "a\r\nb" becomes "a b" with one space, not
  // two.
  std::replace(text.begin(), text.end(), '\n', ' ');
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace

EditBoxTextField* EditBoxTextField::create(const Size& size) {
  return autoreleasedAfter(new (std::nothrow) EditBoxTextField(),
                           [&](EditBoxTextField* field) { return field->initWithSize(size); });
}

EditBoxTextField::EditBoxTextField() : _clipboardReader(platform::clipboardText) {}

EditBoxTextField::~EditBoxTextField() {
  // The listeners' callbacks capture this field, so they must be removed before it goes.
  stopListening();
  if (_measure != nullptr) _measure->release();
}

bool EditBoxTextField::initWithSize(const Size& size) {
  if (!Node::init()) return false;
  _label = Label::create();
  _measure = Label::create();
  _caretBar = LayerColor::create(Color4B::WHITE, kCaretWidth, 1.0f);
  if (_label == nullptr || _measure == nullptr || _caretBar == nullptr) return false;
  // The measuring label is never added as a child, so this reference is what keeps it alive; the
  // destructor gives it back.
  _measure->retain();
  _caretBar->setVisible(false);
  addChild(_label);
  addChild(_caretBar, 1);
  // The size is set before the font, since a font size of -1 is worked out from the height.
  setContentSize(size);
  setFont(std::string(), -1);
  return true;
}

size_t EditBoxTextField::utf16Length(const std::string& utf8) {
  size_t units = 0;
  for (unsigned char byte : utf8) {
    // Every character starts with one non-continuation byte; a four-byte
    // character needs a surrogate pair.
    if ((byte & 0xC0) != 0x80) ++units;
    // A four-byte character thus counts once above and once here, two in all, while its three
    // continuation bytes add nothing; a two-byte "é" counts one.
    if ((byte & 0xF8) == 0xF0) ++units;
  }
  return units;
}

std::string EditBoxTextField::getDisplayedText() const {
  if (!_password) return _textBytes;
  std::string dots;
  for (size_t i = 0; i < _text.length(); ++i) dots += kPasswordDot;
  return dots;
}

// Neither the length limit nor the line-break rule of insertAtCaret applies here. If the text set
// is already longer than the limit, further insertions are refused until enough has been deleted.
void EditBoxTextField::setText(const std::string& text) {
  _text.assign(text);
  _textBytes = _text.toString();
  _caret = _text.length();
  refresh();
}

void EditBoxTextField::setFont(const std::string& name, int size) {
  if (!name.empty()) _fontName = name;
  _fontSize = size;
  applyFont(_label);
  applyFont(_measure);
  refresh();
}

float EditBoxTextField::effectiveFontSize() const {
  // The fraction is cut off: a height of 25 gives 50 / 3, so size 16.
  return _fontSize == -1 ? static_cast<float>(static_cast<int>(getContentSize().height * 2 / 3))
                         : static_cast<float>(_fontSize);
}

// Both labels get their font here, as the caret's measured place is right only while _measure
// matches _label. A size of zero or less leaves the label as it is, and a font file that is not
// found has its name tried as a system font.
void EditBoxTextField::applyFont(Label* label) const {
  const float size = effectiveFontSize();
  if (size <= 0.0f) return;
  if (isFontFile(_fontName) && FileUtils::getInstance()->isFileExist(_fontName)) {
    TTFConfig config;
    config.fontFilePath = _fontName;
    config.fontSize = size;
    label->setTTFConfig(config);
    return;
  }
  if (!_fontName.empty()) label->setSystemFontName(_fontName);
  label->setSystemFontSize(size);
}

void EditBoxTextField::setTextColor(const Color4B& colour) {
  _textColor = colour;
  _label->setTextColor(colour);
  _caretBar->setColor(Color3B(colour.r, colour.g, colour.b));
}

void EditBoxTextField::setTextHorizontalAlignment(int alignment) {
  _alignment = alignment;
  refresh();
}

void EditBoxTextField::setMultiline(bool multiline) {
  _multiline = multiline;
  refresh();
}

void EditBoxTextField::setPassword(bool password) {
  _password = password;
  refresh();
}

void EditBoxTextField::setContentSize(const Size& size) {
  Node::setContentSize(size);
  // Until initWithSize has made the labels there is nothing to lay out. Afterwards the fonts are
  // applied again, because a size of -1 follows the height.
  if (_label != nullptr) {
    applyFont(_label);
    applyFont(_measure);
    refresh();
  }
}

void EditBoxTextField::openKeyboard() {
  if (_editing) return;
  // A refused attachment returns before any state changes, so no edit begins and nothing is
  // reported.
  if (!attachWithIME()) return;
  _editing = true;
  // Key releases go unheard between edits, so a modifier held when the last edit ended would
  // otherwise still count as down.
  _shiftDown = _ctrlDown = false;
  startListening();
  refresh();
  if (_delegate != nullptr) _delegate->textFieldDidBeginEditing(this);
}

void EditBoxTextField::closeKeyboard() { endEditing(EditBoxEndAction::UNKNOWN); }

void EditBoxTextField::endEditing(EditBoxEndAction action) {
  if (!_editing) return;
  // Cleared first: the delegate may close or reopen the field while it hears the end.
  _editing = false;
  stopListening();
  // If this comes back through didDetachWithIME, _editing is already false and that call returns
  // at the guard, so the end is reported once.
  detachWithIME();
  refresh();
  if (_delegate != nullptr) _delegate->textFieldDidEndEditing(this, _textBytes, action);
}

void EditBoxTextField::didDetachWithIME() {
  // Another receiver took the keyboard: for this field that is a loss of focus.
  endEditing(EditBoxEndAction::UNKNOWN);
}

void EditBoxTextField::startListening() {
  EventDispatcher* dispatcher = getEventDispatcher();
  _keyListener = EventListenerKeyboard::create();
  _keyListener->onKeyPressed = [this](KeyCode code, Event*) { onKeyPressed(code); };
  _keyListener->onKeyReleased = [this](KeyCode code, Event*) { onKeyReleased(code); };
  dispatcher->addEventListenerWithFixedPriority(_keyListener, kListenerPriority);

  _touchListener = EventListenerTouchOneByOne::create();
  _touchListener->onTouchBegan = [this](Touch* touch, Event*) {
    // In the field's own space its bounds start at zero, wherever its parents place it.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const Rect bounds(Vec2::ZERO, getContentSize());
    if (!bounds.containsPoint(point)) endEditing(EditBoxEndAction::UNKNOWN);
    // The touch goes on to whatever lies under it.
    return false;
  };
  dispatcher->addEventListenerWithFixedPriority(_touchListener, kListenerPriority);

  _unfocusListener = dispatcher->addCustomEventListener(
      "glview_window_unfocused", [this](EventCustom*) { endEditing(EditBoxEndAction::UNKNOWN); });
}

void EditBoxTextField::stopListening() {
  EventDispatcher* dispatcher = getEventDispatcher();
  for (EventListener* listener :
       {static_cast<EventListener*>(_keyListener), static_cast<EventListener*>(_touchListener),
        static_cast<EventListener*>(_unfocusListener)}) {
    if (listener != nullptr) dispatcher->removeEventListener(listener);
  }
  // Cleared so that a second call, as when the destructor follows a finished edit, removes nothing
  // twice.
  _keyListener = nullptr;
  _touchListener = nullptr;
  _unfocusListener = nullptr;
}

// Handles the keys that end an edit, break a line or paste; characters arrive through insertText
// and caret keys through controlKey. There is no test of _editing, as the listener that calls this
// is registered only while an edit runs.
void EditBoxTextField::onKeyPressed(KeyCode code) {
  switch (code) {
    case KeyCode::KEY_LEFT_SHIFT:
    case KeyCode::KEY_RIGHT_SHIFT:
      _shiftDown = true;
      break;
    case KeyCode::KEY_LEFT_CTRL:
    case KeyCode::KEY_RIGHT_CTRL:
      _ctrlDown = true;
      break;
    case KeyCode::KEY_ENTER:
    case KeyCode::KEY_KP_ENTER:
      if (_multiline) {
        // Goes the same way as typed text, so the break counts one unit towards the limit and is
        // reported as a change.
        insertAtCaret("\n");
      } else {
        endEditing(EditBoxEndAction::RETURN);
      }
      break;
    case KeyCode::KEY_TAB:
      endEditing(_shiftDown ? EditBoxEndAction::TAB_TO_PREVIOUS : EditBoxEndAction::TAB_TO_NEXT);
      break;
    case KeyCode::KEY_V:
      // Without Ctrl the key does nothing here. The reader is tested because calling an empty
      // std::function throws.
      if (_ctrlDown && _clipboardReader) insertAtCaret(_clipboardReader());
      break;
    default:
      break;
  }
}

void EditBoxTextField::onKeyReleased(KeyCode code) {
  if (code == KeyCode::KEY_LEFT_SHIFT || code == KeyCode::KEY_RIGHT_SHIFT) _shiftDown = false;
  if (code == KeyCode::KEY_LEFT_CTRL || code == KeyCode::KEY_RIGHT_CTRL) _ctrlDown = false;
}

void EditBoxTextField::insertText(const char* text, size_t len) {
  if (!_editing || text == nullptr || len == 0) return;
  insertAtCaret(std::string(text, len));
}

void EditBoxTextField::insertAtCaret(std::string text) {
  if (!_multiline) text = withoutLineBreaks(std::move(text));
  if (text.empty()) return;
  const StringUtils::UTF8Text inserted(text);
  // Text that is not UTF-8 is refused whole.
  if (inserted.length() == 0) return;
  // The units held and the units added are summed first: with a limit of 5 and "abc" held, "de"
  // goes in but "def" would make 6 and is dropped. A limit of 0 refuses every insertion.
  if (_maxLength >= 0 && utf16Length(_textBytes) + utf16Length(text) > static_cast<size_t>(_maxLength)) {
    return;
  }
  _text.insert(_caret, inserted);
  // The caret moves past the new characters before changed redraws, or the bar would be drawn in
  // front of them.
  _caret += inserted.length();
  changed();
}

void EditBoxTextField::deleteBackward() {
  // The test for zero also keeps the unsigned _caret - 1 below from wrapping round.
  if (!_editing || _caret == 0) return;
  _text.eraseChar(_caret - 1);
  --_caret;
  changed();
}

void EditBoxTextField::controlKey(KeyCode keyCode) {
  if (!_editing) return;
  switch (keyCode) {
    case KeyCode::KEY_LEFT_ARROW:
      if (_caret > 0) --_caret;
      break;
    case KeyCode::KEY_RIGHT_ARROW:
      if (_caret < _text.length()) ++_caret;
      break;
    case KeyCode::KEY_HOME:
      _caret = 0;
      break;
    case KeyCode::KEY_END:
      _caret = _text.length();
      break;
    case KeyCode::KEY_DELETE:
      if (_caret < _text.length()) {
        _text.eraseChar(_caret);
        changed();
        // changed has already placed the caret through refresh; the other keys leave the text
        // alone and need only placeCaret.
        return;
      }
      break;
    default:
      return;
  }
  placeCaret();
}

// _textBytes is renewed first, since both the redraw and the delegate read it. Callers must have
// put _caret in its new place already.
void EditBoxTextField::changed() {
  _textBytes = _text.toString();
  refresh();
  if (_delegate != nullptr) _delegate->textFieldDidChange(this, _textBytes);
}

// Overwrites the text of the one shared measuring label, so each width must be read before the
// next is asked for, as here.
float EditBoxTextField::widthOf(const std::string& text) const {
  if (text.empty()) return 0.0f;
  _measure->setString(text);
  return _measure->getContentSize().width;
}

void EditBoxTextField::refresh() {
  if (_label == nullptr) return;
  const Size size = getContentSize();
  // Clamped before the cast, so a number outside 0 to 2 still gives a real alignment.
  const auto alignment = static_cast<TextHAlignment>(std::clamp(_alignment, 0, 2));
  _label->setString(getDisplayedText());
  if (_multiline) {
    // The width is fixed so that long lines wrap inside the padding, and the zero height lets the
    // label grow downwards from its top-left anchor.
    _label->setDimensions(std::max(0.0f, size.width - 2 * kPadding), 0.0f);
    _label->setAlignment(alignment, TextVAlignment::TOP);
    _label->setAnchorPoint(Vec2(0.0f, 1.0f));
    _label->setPosition(kPadding, size.height - kPadding);
  } else {
    _label->setDimensions(0.0f, 0.0f);
    _label->setAlignment(alignment, TextVAlignment::CENTER);
    // The same fraction picks the label's anchor and its place between the paddings: in a field
    // 200 wide, left, centre and right stand at 4, 100 and 196.
    const float anchorX = static_cast<float>(static_cast<int>(alignment)) * 0.5f;
    _label->setAnchorPoint(Vec2(anchorX, 0.5f));
    _label->setPosition(kPadding + (size.width - 2 * kPadding) * anchorX, size.height * 0.5f);
  }
  placeCaret();
}

void EditBoxTextField::placeCaret() {
  if (_caretBar == nullptr) return;
  _caretBar->setVisible(_editing);
  if (!_editing) return;
  const Size size = getContentSize();
  // A system-font label has no line height of its own; a line is taken as
  // the font size with the usual leading.
  const float lineHeight = std::max({1.0f, _label->getLineHeight(), effectiveFontSize() * 1.2f});
  _caretBar->setContentSize(Size(kCaretWidth, lineHeight));

  const std::string displayed = getDisplayedText();
  // The caret's byte offset in what is displayed: dots in password mode.
  std::string before;
  if (_password) {
    // The dots take three bytes each, so the prefix is built from whole dots, one for each
    // character before the caret.
    for (size_t i = 0; i < _caret; ++i) before += kPasswordDot;
  } else {
    before = _text.toString(0, _caret);
  }
  const size_t lineStart = before.rfind('\n');
  const std::string lineBefore = lineStart == std::string::npos ? before : before.substr(lineStart + 1);
  // Each break before the caret lowers the bar by one line. In a field 100 high with lines of 24,
  // one break puts the bar at 100 - 4 - 48 = 48.
  const auto lines = static_cast<float>(std::count(before.begin(), before.end(), '\n'));

  if (_multiline) {
    // Wrapped lines are not followed: the caret stands on the line its breaks give.
    _caretBar->setPosition(kPadding + widthOf(lineBefore), size.height - kPadding - lineHeight * (lines + 1));
    return;
  }
  const float textWidth = widthOf(displayed);
  const float anchorX = static_cast<float>(std::clamp(_alignment, 0, 2)) * 0.5f;
  // Finds the text's left edge from the anchor used in refresh: a text 60 wide, centred in a field
  // of 200, starts at 4 + 96 - 30 = 70. The two formulas must change together.
  const float textLeft = kPadding + (size.width - 2 * kPadding) * anchorX - textWidth * anchorX;
  _caretBar->setPosition(textLeft + widthOf(lineBefore), (size.height - lineHeight) * 0.5f);
}

}  // namespace engine::ui
