/*
 * Mediates between an edit box, the platform's text field and the delegate. Most setters record
 * the value, pass it to a setNative hook and update the two inactive labels where it affects them.
 * openKeyboard hides the labels and shows the field; change reports then keep _text current, and
 * the end report informs the delegate before the field is hidden and the labels return.
 * _editingMode decides whether a refresh may show the labels. initWithSize must succeed before
 * openKeyboard or onEnter, which use the labels unchecked.
 */
#include "engine/ui/EditBoxImplCommon.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Helper.h"

namespace engine::ui {
namespace {

// The inactive labels sit above the box's backgrounds and children.
constexpr int kLabelZOrder = 9999;
// Room left and right of the inactive text.
constexpr float kTextMargin = 5.0f;
constexpr const char* kPasswordDot = "\xE2\x97\x8F";
const Color4B kPlaceholderGray(166, 166, 166, 255);

// Clamping keeps the cast within the three alignments: -1 becomes 0 and 7 becomes 2.
TextHAlignment hAlignment(int alignment) { return static_cast<TextHAlignment>(std::clamp(alignment, 0, 2)); }

// The size a text field of the window system needs to match the label as it
// is drawn: scaled by the label's horizontal scale in the world.
int windowFontSize(const Label* label, int size) {
  // The first matrix element is the x scale for an unrotated node. A size of 24 under a scale of
  // 1.5 gives 36; fractions are cut off.
  const float scale = label->getNodeToWorldTransform().m[0];
  return static_cast<int>(static_cast<float>(size) * scale);
}

// An empty name keeps the label's font, a size of 0 or less its size.
void applyLabelFont(Label* label, const std::string& name, int size) {
  if (!name.empty()) label->setSystemFontName(name);
  if (size > 0) label->setSystemFontSize(static_cast<float>(size));
}

// Keeps the vertical alignment that placeInactiveLabels chose for the input mode.
void alignHorizontally(Label* label, int alignment) {
  label->setAlignment(hAlignment(alignment), label->getVerticalAlignment());
}

}  // namespace

EditBoxImplCommon::EditBoxImplCommon(EditBox* editBox) : _editBox(editBox) {}

// Releases no labels: they were added to the box as children.
EditBoxImplCommon::~EditBoxImplCommon() = default;

bool EditBoxImplCommon::initWithSize(const Size& size) {
  // Comes first because the default font name and the font hooks below may depend on the control.
  // On Linux the name is read from the field, and font settings are dropped while there is none.
  createNativeControl(Rect(0.0f, 0.0f, size.width, size.height));

  const std::string defaultFont = getNativeDefaultFontName();
  _label = Label::create();
  _labelPlaceHolder = Label::create();
  if (_label == nullptr || _labelPlaceHolder == nullptr) return false;
  // Anchored at the top left, so the positions set in placeInactiveLabels are top edges measured
  // up from the bottom of the box.
  _label->setAnchorPoint(Vec2(0.0f, 1.0f));
  _label->setOverflow(Label::Overflow::CLAMP);
  _label->setVisible(false);
  _editBox->addChild(_label, kLabelZOrder);
  _labelPlaceHolder->setAnchorPoint(Vec2(0.0f, 1.0f));
  _labelPlaceHolder->setTextColor(kPlaceholderGray);
  _labelPlaceHolder->enableWrap(false);
  _editBox->addChild(_labelPlaceHolder, kLabelZOrder);

  // A height of 50 gives 33, the fraction being cut off.
  const int fontSize = static_cast<int>(size.height * 2 / 3);
  setFont(defaultFont.c_str(), fontSize);
  setPlaceholderFont(defaultFont.c_str(), fontSize);
  // Follows the fonts because centring the placeholder measures its height, which depends on its
  // font size.
  setContentSize(size);
  return true;
}

// Takes the full size of the box and removes both margins: 200 by 40 is kept as 190 by 40.
void EditBoxImplCommon::setContentSize(const Size& size) {
  _contentSize = Size(size.width - 2 * kTextMargin, size.height);
  placeInactiveLabels(_contentSize);
}

// Expects a size whose width already excludes the margins. Without a label, as before
// initWithSize, it does nothing.
void EditBoxImplCommon::placeInactiveLabels(const Size& size) {
  if (_label == nullptr) return;
  _label->setDimensions(size.width, size.height);
  const TextHAlignment alignment = hAlignment(_alignment);
  if (_inputMode != 0) {
    _label->enableWrap(false);
    _label->setPosition(kTextMargin, size.height);
    _label->setAlignment(alignment, TextVAlignment::CENTER);
    const float placeholderHeight = _labelPlaceHolder->getContentSize().height;
    // The placeholder has no fixed dimensions, so it is centred by position. With a box 40 high
    // and a placeholder 20 high the top edge goes to 30, leaving 10 above and below.
    _labelPlaceHolder->setPosition(kTextMargin, (size.height + placeholderHeight) / 2);
    _labelPlaceHolder->setAlignment(alignment, TextVAlignment::CENTER);
  } else {
    // Multi-line text starts one margin below the top and wraps within the label's width.
    _label->enableWrap(true);
    _label->setPosition(kTextMargin, size.height - kTextMargin);
    _label->setAlignment(alignment, TextVAlignment::TOP);
    _labelPlaceHolder->setPosition(kTextMargin, size.height - kTextMargin);
    _labelPlaceHolder->setAlignment(alignment, TextVAlignment::TOP);
  }
}

// Changes only what the label shows; _text and the labels' visibility stay as they are. Null
// counts as empty.
void EditBoxImplCommon::setInactiveText(const char* text) {
  const std::string value = text != nullptr ? text : "";
  if (_inputFlag == 0) {
    // One dot per byte: the inactive label hides even how many characters there are.
    std::string dots;
    for (size_t i = 0; i < value.size(); ++i) dots += kPasswordDot;
    _label->setString(dots);
  } else {
    _label->setString(value);
  }
  const Size box = _editBox->getContentSize();
  const Size shown = _label->getContentSize();
  // Text that outgrows the box gets fixed dimensions again, so that the label's CLAMP overflow
  // cuts it at the margins. In a box 200 by 40 this happens above 190 wide or 40 high.
  if (shown.width > box.width - 2 * kTextMargin || shown.height > box.height) {
    _label->setDimensions(box.width - 2 * kTextMargin, box.height);
  }
}

void EditBoxImplCommon::refreshInactiveText() {
  if (_label == nullptr) return;
  setInactiveText(_text.c_str());
  alignHorizontally(_label, _alignment);
  alignHorizontally(_labelPlaceHolder, _alignment);
  // During an edit the labels take the new text but stay hidden, or they would show together with
  // the platform's field.
  if (!_editingMode) {
    _label->setVisible(!_text.empty());
    _labelPlaceHolder->setVisible(_text.empty());
  }
}

void EditBoxImplCommon::setFont(const char* name, int size) {
  if (name == nullptr || _label == nullptr) return;
  _textFontName = name;
  _fontSize = size;
  // The hook gets the size in window scale, while the label gets the plain size because the node
  // tree scales it when drawing.
  setNativeFont(name, windowFontSize(_label, size));
  applyLabelFont(_label, _textFontName, size);
}

void EditBoxImplCommon::setPlaceholderFont(const char* name, int size) {
  if (name == nullptr || _labelPlaceHolder == nullptr) return;
  _placeholderFontName = name;
  _placeholderFontSize = size;
  setNativePlaceholderFont(name, windowFontSize(_labelPlaceHolder, size));
  applyLabelFont(_labelPlaceHolder, _placeholderFontName, size);
}

void EditBoxImplCommon::setFontColor(const Color4B& colour) {
  _colText = colour;
  setNativeFontColor(colour);
  if (_label != nullptr) _label->setTextColor(colour);
}

void EditBoxImplCommon::setPlaceholderFontColor(const Color4B& colour) {
  _colPlaceHolder = colour;
  setNativePlaceholderFontColor(colour);
  if (_labelPlaceHolder != nullptr) _labelPlaceHolder->setTextColor(colour);
}

void EditBoxImplCommon::setInputMode(int mode) {
  // Stored before the hook runs: the Linux hook ignores its argument and reads the mode back
  // through getInputMode.
  _inputMode = mode;
  setNativeInputMode(mode);
  const Size box = _editBox->getContentSize();
  // The two layouts differ in wrapping, position and alignment, so a new mode has to place the
  // labels again.
  placeInactiveLabels(Size(box.width - 2 * kTextMargin, box.height));
}

void EditBoxImplCommon::setInputFlag(int flag) {
  // Must precede the hook for the same reason as the input mode: Linux reads the flag back through
  // getInputFlag.
  _inputFlag = flag;
  setNativeInputFlag(flag);
}

// Only records and forwards the limit; text given to setText is not measured against it in this
// class.
void EditBoxImplCommon::setMaxLength(int maxLength) {
  _maxLength = maxLength;
  setNativeMaxLength(maxLength);
}

void EditBoxImplCommon::setReturnType(int returnType) {
  _returnType = returnType;
  setNativeReturnType(returnType);
}

void EditBoxImplCommon::setTextHorizontalAlignment(int alignment) {
  _alignment = alignment;
  setNativeTextHorizontalAlignment(alignment);
  if (_label == nullptr) return;
  alignHorizontally(_label, alignment);
  alignHorizontally(_labelPlaceHolder, alignment);
}

void EditBoxImplCommon::setText(const char* text) {
  // Null leaves the present text untouched; clearing the box takes an empty string.
  if (text == nullptr) return;
  setNativeText(text);
  _text = text;
  refreshInactiveText();
}

void EditBoxImplCommon::setPlaceHolder(const char* text) {
  if (text == nullptr) return;
  _placeHolder = text;
  setNativePlaceHolder(text);
  if (_labelPlaceHolder != nullptr) _labelPlaceHolder->setString(_placeHolder);
}

// Showing the box brings back a label, not the platform's field, which appears through
// openKeyboard. Hiding takes away the field and both labels.
void EditBoxImplCommon::setVisible(bool visible) {
  if (visible) {
    refreshInactiveText();
    return;
  }
  setNativeVisible(false);
  if (_label != nullptr) _label->setVisible(false);
  if (_labelPlaceHolder != nullptr) _labelPlaceHolder->setVisible(false);
}

void EditBoxImplCommon::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t flags) {
  // With flags of 0 the field keeps its last frame, which saves converting the bounding box on
  // each draw.
  if (flags != 0) updateNativeFrame(Helper::convertBoundingBoxToScreen(_editBox));
}

void EditBoxImplCommon::onEnter() { setInactiveText(getText()); }

void EditBoxImplCommon::openKeyboard() {
  _editBox->setBrightStyle(Widget::BrightStyle::HIGHLIGHT);
  _label->setVisible(false);
  _labelPlaceHolder->setVisible(false);
  // Set before the platform is called, since starting the edit may reach the delegate at once. If
  // it then calls setText, the refresh must find the flag set and keep the labels hidden.
  _editingMode = true;
  setNativeVisible(true);
  nativeOpenKeyboard();
}

void EditBoxImplCommon::closeKeyboard() {
  nativeCloseKeyboard();
  _editingMode = false;
}

// The text needs no storing here, as editBoxEditingDidEnd has already put it in _text. The flag
// must be cleared before the refresh, or neither label would be shown again.
void EditBoxImplCommon::onEndEditing(const std::string& /*text*/) {
  _editBox->setBrightStyle(Widget::BrightStyle::NORMAL);
  _editingMode = false;
  setNativeVisible(false);
  refreshInactiveText();
}

void EditBoxImplCommon::editBoxEditingDidBegin() {
  if (_delegate != nullptr) _delegate->editBoxEditingDidBegin(_editBox);
}

void EditBoxImplCommon::editBoxEditingChanged(const std::string& text) {
  // Stored before the delegate is told, so getText inside the callback returns the new text. The
  // inactive label is not updated until a refresh.
  _text = text;
  if (_delegate != nullptr) _delegate->editBoxTextChanged(_editBox, text);
}

void EditBoxImplCommon::editBoxEditingDidEnd(const std::string& text, EditBoxEndAction action) {
  _text = text;
  // The delegate commonly removes the box when it hears the end; the box,
  // and with it this implementation, must outlive the steps after it.
  EditBox* box = _editBox;
  box->retain();
  if (_delegate != nullptr) {
    _delegate->editBoxEditingDidEndWithAction(box, action);
    _delegate->editBoxReturn(box);
  }
  // Runs after the delegate so that its changes are shown. If editBoxReturn calls setText("ok"),
  // the labels stay hidden because the edit still counts as running; this call then refreshes them
  // from _text and shows "ok".
  onEndEditing(text);
  // May destroy the box and this object with it, so it comes last and goes through the local
  // pointer; no member may be touched afterwards.
  box->release();
}

}  // namespace engine::ui
