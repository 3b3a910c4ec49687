// The part of an edit box's implementation every platform shares: it keeps
// every setting, draws the text (or the placeholder) with two labels while no
// edit runs, turns the platform's editing events into delegate calls, and
// names the hooks a platform provides for its own text field.
#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/EditBoxEndAction.h"
#include "engine/ui/EditBoxImpl.h"

namespace engine {
class Label;
}

namespace engine::ui {

class EditBox;

// A platform derives from this class and supplies the pure virtual hooks as well as isEditing,
// which stays abstract here. Callers use the public setters rather than the hooks, since a hook
// alone would leave the stored value and the labels behind.
class EditBoxImplCommon : public EditBoxImpl {
 public:
  // Does not retain the box: the box owns this object, and a reference back would keep both alive
  // forever.
  explicit EditBoxImplCommon(EditBox* editBox);
  ~EditBoxImplCommon() override;

  bool initWithSize(const Size& size) override;
  void setFont(const char* name, int size) override;
  void setFontColor(const Color4B& colour) override;
  void setPlaceholderFont(const char* name, int size) override;
  void setPlaceholderFontColor(const Color4B& colour) override;
  void setInputMode(int mode) override;
  void setInputFlag(int flag) override;
  void setMaxLength(int maxLength) override;
  int getMaxLength() override { return _maxLength; }
  void setTextHorizontalAlignment(int alignment) override;
  void setReturnType(int returnType) override;
  void setText(const char* text) override;
  // Answers from the stored copy without asking the platform's field, so a platform must report
  // each change for this to be current during an edit.
  const char* getText() override { return _text.c_str(); }
  void setPlaceHolder(const char* text) override;
  const char* getPlaceHolder() override { return _placeHolder.c_str(); }
  const char* getFontName() override { return _textFontName.c_str(); }
  int getFontSize() override { return _fontSize; }
  const Color4B& getFontColor() override { return _colText; }
  const char* getPlaceholderFontName() override { return _placeholderFontName.c_str(); }
  int getPlaceholderFontSize() override { return _placeholderFontSize; }
  const Color4B& getPlaceholderFontColor() override { return _colPlaceHolder; }
  int getInputMode() override { return _inputMode; }
  int getInputFlag() override { return _inputFlag; }
  int getReturnType() override { return _returnType; }
  int getTextHorizontalAlignment() override { return _alignment; }
  void doAnimationWhenKeyboardMove(float /*duration*/, float /*distance*/) override {}
  void openKeyboard() override;
  void closeKeyboard() override;
  // Nothing to do: the labels are children of the box and move with it, and a native field is
  // repositioned through draw.
  void setPosition(const Vec2& /*position*/) override {}
  void setVisible(bool visible) override;
  void setContentSize(const Size& size) override;
  void setAnchorPoint(const Vec2& /*anchorPoint*/) override {}
  void updatePosition(float /*dt*/) override {}
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void onEnter() override;

  virtual void refreshInactiveText();
  // An override should still call this version, which hides the field, clears the editing flag and
  // brings the labels back.
  virtual void onEndEditing(const std::string& text);

  // The platform's hooks for its text field.
  virtual void createNativeControl(const Rect& frame) = 0;
  // The size is already multiplied by the label's world scale. A field that lives in the node tree
  // has to divide it out again, as the Linux one does.
  virtual void setNativeFont(const char* name, int size) = 0;
  virtual void setNativeFontColor(const Color4B& colour) = 0;
  virtual void setNativePlaceholderFont(const char* name, int size) = 0;
  virtual void setNativePlaceholderFontColor(const Color4B& colour) = 0;
  virtual void setNativeInputMode(int mode) = 0;
  virtual void setNativeInputFlag(int flag) = 0;
  virtual void setNativeReturnType(int returnType) = 0;
  virtual void setNativeTextHorizontalAlignment(int alignment) = 0;
  virtual void setNativeText(const char* text) = 0;
  virtual void setNativePlaceHolder(const char* text) = 0;
  virtual void setNativeVisible(bool visible) = 0;
  // Receives the box's bounding rectangle converted to the screen, from draw calls with nonzero
  // flags.
  virtual void updateNativeFrame(const Rect& rect) = 0;
  // Must not return null, because initWithSize builds a std::string from the result.
  virtual const char* getNativeDefaultFontName() = 0;
  virtual void nativeOpenKeyboard() = 0;
  virtual void nativeCloseKeyboard() = 0;
  // The one hook with a default, so a platform without a length limit can leave it out.
  virtual void setNativeMaxLength(int /*maxLength*/) {}

  // What the platform reports of its text field.
  void editBoxEditingDidBegin();
  // Takes the whole text, not just the typed part, since it replaces _text.
  void editBoxEditingChanged(const std::string& text);
  // The delegate may drop the box during this call, so the caller must not use this object after
  // it returns unless it holds the box itself.
  void editBoxEditingDidEnd(const std::string& text, EditBoxEndAction action);

  EditBox* getEditBox() const { return _editBox; }
  Label* getTextLabel() const { return _label; }
  Label* getPlaceholderLabel() const { return _labelPlaceHolder; }
  // The flag kept by openKeyboard and the end of an edit; isEditing asks the platform's field
  // instead.
  bool isEditingMode() const { return _editingMode; }

 protected:
  void setInactiveText(const char* text);
  void placeInactiveLabels(const Size& size);

  EditBox* _editBox;  // the owner, not retained
  // Both labels are null until initWithSize creates them, which is why most setters test for it.
  Label* _label = nullptr;
  Label* _labelPlaceHolder = nullptr;
  // These defaults are values of EditBox's enums: 6 is SINGLE_LINE, and the 4 below is
  // INITIAL_CAPS_ALL_CHARACTERS.
  int _inputMode = 6;
  int _inputFlag = 4;
  int _returnType = 0;
  int _alignment = 0;
  std::string _text;
  std::string _placeHolder;
  std::string _textFontName;
  std::string _placeholderFontName;
  int _fontSize = -1;
  int _placeholderFontSize = -1;
  Color4B _colText = Color4B::WHITE;
  // Must match the gray that initWithSize gives the placeholder label, or the getter would report
  // a colour that is not shown.
  Color4B _colPlaceHolder = Color4B(166, 166, 166, 255);
  int _maxLength = -1;
  // The box's size with both side margins taken off its width.
  Size _contentSize;
  bool _editingMode = false;
};

}  // namespace engine::ui
