#include "engine/ui/EditBoxImplLinux.h"

#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxTextField.h"

namespace engine::ui {
namespace {

// The field covers the box's backgrounds and its inactive labels.
constexpr int kFieldZOrder = 10000;
constexpr int kPasswordFlag = 0;
constexpr int kMultiLineMode = 0;

}  // namespace

EditBoxImplLinux::EditBoxImplLinux(EditBox* editBox) : EditBoxImplCommon(editBox) {}

EditBoxImplLinux::~EditBoxImplLinux() {
  if (_field == nullptr) return;
  _field->setDelegate(nullptr);
  _field->release();
}

bool EditBoxImplLinux::isEditing() { return _field != nullptr && _field->isEditing(); }

void EditBoxImplLinux::setContentSize(const Size& size) {
  EditBoxImplCommon::setContentSize(size);
  if (_field != nullptr) _field->setContentSize(size);
}

void EditBoxImplLinux::createNativeControl(const Rect& frame) {
  _field = EditBoxTextField::create(frame.size);
  if (_field == nullptr) return;
  _field->retain();
  _field->setDelegate(this);
  _editBox->addProtectedChild(_field, kFieldZOrder);
  applyKind();
  setNativeVisible(false);
}

void EditBoxImplLinux::applyKind() {
  if (_field == nullptr) return;
  const bool password = getInputFlag() == kPasswordFlag;
  _field->setPassword(password);
  _field->setMultiline(!password && getInputMode() == kMultiLineMode);
}

void EditBoxImplLinux::setNativeFont(const char* name, int size) {
  if (_field == nullptr) return;
  // The common part scales the size to the window as a native view would
  // need; the field is drawn inside the box and is scaled with it already.
  const float scale = _editBox->getNodeToWorldTransform().m[0];
  const int own = size == -1 || scale == 0.0f ? size : static_cast<int>(static_cast<float>(size) / scale);
  _field->setFont(name != nullptr ? name : "", own);
}

void EditBoxImplLinux::setNativeFontColor(const Color4B& colour) {
  if (_field != nullptr) _field->setTextColor(colour);
}

void EditBoxImplLinux::setNativeInputMode(int /*mode*/) { applyKind(); }
void EditBoxImplLinux::setNativeInputFlag(int /*flag*/) { applyKind(); }

void EditBoxImplLinux::setNativeTextHorizontalAlignment(int alignment) {
  if (_field != nullptr) _field->setTextHorizontalAlignment(alignment);
}

void EditBoxImplLinux::setNativeText(const char* text) {
  if (_field != nullptr) _field->setText(text);
}

void EditBoxImplLinux::setNativePlaceHolder(const char* text) {
  if (_field != nullptr) _field->setPlaceholder(text);
}

void EditBoxImplLinux::setNativeVisible(bool visible) {
  if (_field != nullptr) _field->setVisible(visible);
}

void EditBoxImplLinux::updateNativeFrame(const Rect& /*rect*/) {
  // The window rectangle is what a view of the window system needs; the field
  // lives in the box and only follows its size.
  if (_field != nullptr) _field->setContentSize(_editBox->getContentSize());
}

const char* EditBoxImplLinux::getNativeDefaultFontName() {
  return _field != nullptr ? _field->getFontName().c_str() : "";
}

void EditBoxImplLinux::nativeOpenKeyboard() {
  if (_field == nullptr) return;
  _field->setVisible(true);
  _field->openKeyboard();
}

void EditBoxImplLinux::nativeCloseKeyboard() {
  // As with a native view giving up the keyboard, a running edit ends as a loss of focus.
  if (_field != nullptr) _field->closeKeyboard();
}

void EditBoxImplLinux::setNativeMaxLength(int maxLength) {
  if (_field != nullptr) _field->setMaxLength(maxLength);
}

void EditBoxImplLinux::textFieldDidBeginEditing(EditBoxTextField* /*field*/) { editBoxEditingDidBegin(); }

void EditBoxImplLinux::textFieldDidChange(EditBoxTextField* /*field*/, const std::string& text) {
  editBoxEditingChanged(text);
}

void EditBoxImplLinux::textFieldDidEndEditing(EditBoxTextField* /*field*/, const std::string& text,
                                              EditBoxEndAction action) {
  editBoxEditingDidEnd(text, action);
}

}  // namespace engine::ui
