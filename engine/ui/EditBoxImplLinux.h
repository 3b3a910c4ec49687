// The edit box's hooks on this desktop: the text field the user types into is
// one of the engine's own (EditBoxTextField), a child of the box drawn over
// it, shown only while an edit runs.
#pragma once

#include "engine/ui/EditBoxImplCommon.h"
#include "engine/ui/EditBoxTextFieldDelegate.h"

namespace engine::ui {

class EditBoxTextField;

class EditBoxImplLinux : public EditBoxImplCommon, public EditBoxTextFieldDelegate {
 public:
  explicit EditBoxImplLinux(EditBox* editBox);
  ~EditBoxImplLinux() override;

  bool isEditing() override;
  void setContentSize(const Size& size) override;

  void createNativeControl(const Rect& frame) override;
  void setNativeFont(const char* name, int size) override;
  void setNativeFontColor(const Color4B& colour) override;
  // The field draws no placeholder: the engine's label covers it outside an edit.
  void setNativePlaceholderFont(const char* /*name*/, int /*size*/) override {}
  void setNativePlaceholderFontColor(const Color4B& /*colour*/) override {}
  void setNativeInputMode(int mode) override;
  void setNativeInputFlag(int flag) override;
  void setNativeReturnType(int /*returnType*/) override {}
  void setNativeTextHorizontalAlignment(int alignment) override;
  void setNativeText(const char* text) override;
  void setNativePlaceHolder(const char* text) override;
  void setNativeVisible(bool visible) override;
  void updateNativeFrame(const Rect& rect) override;
  const char* getNativeDefaultFontName() override;
  void nativeOpenKeyboard() override;
  void nativeCloseKeyboard() override;
  void setNativeMaxLength(int maxLength) override;

  void textFieldDidBeginEditing(EditBoxTextField* field) override;
  void textFieldDidChange(EditBoxTextField* field, const std::string& text) override;
  void textFieldDidEndEditing(EditBoxTextField* field, const std::string& text,
                              EditBoxEndAction action) override;

  EditBoxTextField* getTextField() const { return _field; }

 private:
  // A password flag makes a one-line password field whatever the mode;
  // otherwise mode 0 takes several lines.
  void applyKind();

  EditBoxTextField* _field = nullptr;  // retained
};

}  // namespace engine::ui
