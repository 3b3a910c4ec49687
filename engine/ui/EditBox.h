// The engine's text-entry widget. While nobody types it draws its text (or
// its placeholder) with engine labels over one of three nine-slice
// backgrounds (normal, pressed, disabled); a tap released on it, or
// openKeyboard, hands the typing to the platform's text field laid over it,
// and what happens there reaches the EditBoxDelegate.
#pragma once

#include <memory>
#include <string>

#include "engine/base/FontDefinition.h"
#include "engine/base/IMEDelegate.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Widget.h"

namespace engine {
class SpriteFrame;
}

namespace engine::ui {

class EditBoxImpl;
class Scale9Sprite;

// The box and its implementation point at each other: the box owns the implementation through
// _editBoxImpl, and the implementation keeps a plain pointer back. Settings therefore live as long
// as the box does, and the implementation must not be kept or used after the box is gone.
class EditBox : public Widget, public IMEDelegate {
 public:
  // Handed to the implementation as a plain int, so the numbers matter. The shared implementation
  // tests for 0: ANY wraps the inactive text and starts it at the top, while every other value
  // gives one vertically centred line. Its starting value is 6, SINGLE_LINE.
  enum class InputMode : int32_t {
    ANY = 0,
    EMAIL_ADDRESS = 1,
    NUMERIC = 2,
    PHONE_NUMBER = 3,
    URL = 4,
    DECIMAL = 5,
    SINGLE_LINE = 6,
  };
  // Also passed on as an int. The shared implementation compares with 0, PASSWORD, to replace the
  // inactive text by dots, so that value must stay 0. On Linux PASSWORD also rules out a
  // multi-line field, even when the input mode is ANY.
  enum class InputFlag : int32_t {
    PASSWORD = 0,
    SENSITIVE = 1,
    INITIAL_CAPS_WORD = 2,
    INITIAL_CAPS_SENTENCE = 3,
    INITIAL_CAPS_ALL_CHARACTERS = 4,
    LOWERCASE_ALL_CHARACTERS = 5,
  };
  // The shared implementation stores this value and hands it to the platform's hook without acting
  // on it.
  enum class KeyboardReturnType : int32_t { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4, NEXT = 5 };

  // Null when initialisation fails. A background sprite gives the resource it
  // was made from; pressed and disabled may be null.
  static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                         Scale9Sprite* disabledSprite = nullptr);
  // The type of the third argument picks the overload: a TextureResType leads here, a string to
  // the form with several images.
  static EditBox* create(const Size& size, const std::string& normalImage,
                         TextureResType texType = TextureResType::LOCAL);
  static EditBox* create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                         const std::string& disabledImage = "",
                         TextureResType texType = TextureResType::LOCAL);

  EditBox();
  // Has to be defined where EditBoxImpl is a complete type. This header only forward-declares it,
  // and unique_ptr cannot delete an incomplete type, so an inline default here would not compile.
  ~EditBox() override;

  bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);
  // Has no default arguments, so a call with two arguments can only mean the overload above it.
  bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite,
                                       Scale9Sprite* pressedSprite, Scale9Sprite* disabledSprite);
  bool initWithSizeAndTexture(const Size& size, const std::string& normalImage,
                              TextureResType texType = TextureResType::LOCAL);
  bool initWithSizeAndTexture(const Size& size, const std::string& normalImage,
                              const std::string& pressedImage, const std::string& disabledImage = "",
                              TextureResType texType = TextureResType::LOCAL);

  // ---- Backgrounds ----
  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                    TextureResType texType = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& pressed, TextureResType texType = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
  // A bare nullptr selects this overload rather than the one taking a name, because a pointer
  // conversion ranks above building a std::string.
  void loadTextureNormal(SpriteFrame* frame);
  void loadTexturePressed(SpriteFrame* frame);
  void loadTextureDisabled(SpriteFrame* frame);
  void setCapInsets(const Rect& capInsets);
  void setCapInsetsNormalRenderer(const Rect& capInsets);
  void setCapInsetsPressedRenderer(const Rect& capInsets);
  void setCapInsetsDisabledRenderer(const Rect& capInsets);
  // Refers to the member itself, so the result follows later changes and must not outlive the box.
  const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
  const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
  const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
  Scale9Sprite* getNormalRenderer() const { return _normalRenderer; }
  Scale9Sprite* getPressedRenderer() const { return _pressedRenderer; }
  Scale9Sprite* getDisabledRenderer() const { return _disabledRenderer; }
  bool isNormalTextureLoaded() const { return _normalTextureLoaded; }

  // ---- Settings, forwarded to the implementation ----
  void setDelegate(EditBoxDelegate* delegate);
  // Returns the box's own copy of the pointer. Editing events go through the copy held by
  // EditBoxImpl, so the two have to agree. Neither owns the delegate: one that dies before the box
  // must first be replaced or set to null.
  EditBoxDelegate* getDelegate() const { return _delegate; }
  void setText(const char* text);
  // In the shared implementation this points into its own string. Copy the text before anything
  // can change it, such as setText or further typing.
  const char* getText() const;
  // The shared implementation ignores the whole call, size included, when the name is null. A size
  // of 0 or less is recorded but leaves the inactive label's size alone.
  void setFont(const char* fontName, int fontSize);
  void setFontName(const char* fontName);
  void setFontSize(int fontSize);
  const char* getFontName() const;
  // Initialisation starts the size at two thirds of the box's height, so a box 48 high reports 32
  // until another size is set.
  int getFontSize() const;
  void setFontColor(const Color3B& colour);
  void setFontColor(const Color4B& colour);
  const Color4B& getFontColor() const;
  void setPlaceholderFont(const char* fontName, int fontSize);
  void setPlaceholderFontName(const char* fontName);
  void setPlaceholderFontSize(int fontSize);
  const char* getPlaceholderFontName() const;
  int getPlaceholderFontSize() const;
  void setPlaceholderFontColor(const Color3B& colour);
  void setPlaceholderFontColor(const Color4B& colour);
  const Color4B& getPlaceholderFontColor() const;
  // Shown by the inactive label only while the text is empty. The shared implementation ignores
  // null and keeps the old placeholder.
  void setPlaceHolder(const char* text);
  const char* getPlaceHolder() const;
  void setInputMode(InputMode mode);
  InputMode getInputMode() const;
  void setInputFlag(InputFlag flag);
  InputFlag getInputFlag() const;
  void setReturnType(KeyboardReturnType returnType);
  KeyboardReturnType getReturnType() const;
  void setTextHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getTextHorizontalAlignment() const;
  // In UTF-16 code units; negative limits nothing.
  void setMaxLength(int maxLength);
  // The shared implementation starts at -1, which sets no limit.
  int getMaxLength() const;
  // Can be const although it starts an edit, because a const unique_ptr still gives access to a
  // non-const implementation.
  void openKeyboard() const;
  // Borrowed: the box keeps ownership, so callers must not delete it.
  EditBoxImpl* getImpl() const { return _editBoxImpl.get(); }

  // ---- Node and widget overrides ----
  std::string getDescription() const override { return "EditBox"; }
  using Widget::setPosition;
  // The using-declaration above keeps Widget's other setPosition overloads callable; this override
  // alone would hide them.
  void setPosition(const Vec2& position) override;
  void setVisible(bool visible) override;
  void setContentSize(const Size& size) override;
  void setAnchorPoint(const Vec2& anchorPoint) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void onEnter() override;
  void onExit() override;

  // ---- Keyboard notifications of an on-screen keyboard ----
  void keyboardWillShow(IMEKeyboardNotificationInfo& info) override;
  void keyboardDidShow(IMEKeyboardNotificationInfo& info) override;
  void keyboardWillHide(IMEKeyboardNotificationInfo& info) override;
  void keyboardDidHide(IMEKeyboardNotificationInfo& info) override;

 protected:
  void initRenderer() override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  void onSizeChanged() override;
  void adaptRenderers() override;
  void releaseUpEvent() override;

 private:
  // Selects one of the three parallel sets of members below (renderer, cap insets, texture size,
  // flags, file name, resource type), so the private helpers can serve all three backgrounds. A
  // further value would need its own member in each set.
  enum class Background { NORMAL, PRESSED, DISABLED };

  bool initWithSize(const Size& size);
  Scale9Sprite* rendererOf(Background which) const;
  void loadTexture(Background which, const std::string& name, TextureResType texType);
  void loadTexture(Background which, SpriteFrame* frame);
  void afterLoading(Background which, bool loaded);
  void loadFromSprite(Background which, Scale9Sprite* sprite);

  Scale9Sprite* _normalRenderer = nullptr;
  Scale9Sprite* _pressedRenderer = nullptr;
  Scale9Sprite* _disabledRenderer = nullptr;
  Rect _capInsetsNormal;
  Rect _capInsetsPressed;
  Rect _capInsetsDisabled;
  Size _normalTextureSize;
  Size _pressedTextureSize;
  Size _disabledTextureSize;
  bool _normalTextureLoaded = false;
  bool _pressedTextureLoaded = false;
  bool _disabledTextureLoaded = false;
  bool _normalTextureAdaptDirty = true;
  bool _pressedTextureAdaptDirty = true;
  bool _disabledTextureAdaptDirty = true;
  std::string _normalFileName;
  std::string _pressedFileName;
  std::string _disabledFileName;
  TextureResType _normalTexType = TextureResType::LOCAL;
  TextureResType _pressedTexType = TextureResType::LOCAL;
  TextureResType _disabledTexType = TextureResType::LOCAL;
  // Destroyed before the Widget base, so an implementation can still detach from its text field
  // while the Widget part of the box exists.
  std::unique_ptr<EditBoxImpl> _editBoxImpl;
  EditBoxDelegate* _delegate = nullptr;  // not owned
  float _adjustHeight = 0.0f;
};

}  // namespace engine::ui
