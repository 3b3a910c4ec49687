/*
 * Builds a text input widget out of three stretchable backgrounds and an implementation object
 * that does the text work. Each create function ends in initWithSize, which makes the
 * implementation; the backgrounds are loaded after that. Settings, geometry and drawing are then
 * forwarded to the implementation, and the setters and getters check for it because they can be
 * called before it exists. Loading an image or resizing the box only marks backgrounds as dirty,
 * and adaptRenderers later fits them to the content size. Press-state changes choose which
 * background is visible, and releasing a press opens the keyboard.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/SceneChanges.h"
#include "engine/ui/EditBoxImplLinux.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {
namespace {

// The backgrounds sit below everything else the box draws.
constexpr int kBackgroundZOrder = -2;
// The three backgrounds share this tag, so a lookup by tag cannot tell them apart; use the member
// pointers or rendererOf.
constexpr int kBackgroundTag = -1;
// How often the implementation may follow the box's position.
constexpr float kPositionInterval = 0.1f;
// The box's rectangle is lowered this far before it is compared with an
// on-screen keyboard, so text sitting just above the keyboard still moves.
constexpr float kKeyboardMargin = 4.0f;

// Returned by reference from getPlaceholderFontColor when there is no implementation, so it has to
// be an object that outlives the call and not a temporary.
const Color4B kPlaceholderGray(166, 166, 166, 255);

}  // namespace

// The sprites serve as descriptions of images: the box reads their resource names and types and
// loads its own backgrounds from them. The pressed and disabled sprites may be null.
EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite) {
  return autoreleasedAfter(new (std::nothrow) EditBox(), [&](EditBox* box) {
    return box->initWithSizeAndBackgroundSprite(size, normalSprite, pressedSprite, disabledSprite);
  });
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
  // The lambda's result tells the helper whether initialisation succeeded. Allocation uses
  // nothrow, so running out of memory yields a null pointer here instead of an exception.
  return autoreleasedAfter(new (std::nothrow) EditBox(), [&](EditBox* box) {
    return box->initWithSizeAndTexture(size, normalImage, texType);
  });
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                         const std::string& disabledImage, TextureResType texType) {
  return autoreleasedAfter(new (std::nothrow) EditBox(), [&](EditBox* box) {
    return box->initWithSizeAndTexture(size, normalImage, pressedImage, disabledImage, texType);
  });
}

EditBox::EditBox() = default;

EditBox::~EditBox() = default;

// Loops over the addresses of the member pointers so that each new sprite is stored in its member.
// The loading, inset and press-state functions use these pointers without a null check, so this
// must have run before them.
void EditBox::initRenderer() {
  for (Scale9Sprite** renderer : {&_normalRenderer, &_pressedRenderer, &_disabledRenderer}) {
    *renderer = Scale9Sprite::create();
    (*renderer)->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    addProtectedChild(*renderer, kBackgroundZOrder, kBackgroundTag);
  }
}

bool EditBox::initWithSize(const Size& size) {
  // Runs before the implementation exists, so a virtual setter reached from the base
  // initialisation finds _editBoxImpl null and has to cope with that.
  if (!Widget::init()) return false;
  // The only platform here is this desktop, with the engine's own text field.
  _editBoxImpl = std::make_unique<EditBoxImplLinux>(this);
  _editBoxImpl->initWithSize(size);
  // The implementation takes its modes and flags as plain ints, hence the casts here and in the
  // setters; the getters cast back to the enums.
  _editBoxImpl->setInputMode(static_cast<int>(InputMode::ANY));
  return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
  return initWithSizeAndBackgroundSprite(size, normalSprite, nullptr, nullptr);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite,
                                              Scale9Sprite* pressedSprite, Scale9Sprite* disabledSprite) {
  if (!initWithSize(size)) return false;
  // Loaded without a null check because loadFromSprite turns a null sprite into an empty name. The
  // optional sprites are skipped when null, so their loaded flags and names are not touched.
  loadFromSprite(Background::NORMAL, normalSprite);
  if (pressedSprite != nullptr) loadFromSprite(Background::PRESSED, pressedSprite);
  if (disabledSprite != nullptr) loadFromSprite(Background::DISABLED, disabledSprite);
  // Has to follow initWithSize so that the size also reaches the implementation. Coming after the
  // loads, it also makes the requested size the content size, whatever size the images have.
  setContentSize(size);
  setTouchEnabled(true);
  return true;
}

bool EditBox::initWithSizeAndTexture(const Size& size, const std::string& normalImage,
                                     TextureResType texType) {
  // The empty names make the longer overload skip the pressed and disabled images, so the normal
  // image has to serve those states too.
  return initWithSizeAndTexture(size, normalImage, "", "", texType);
}

bool EditBox::initWithSizeAndTexture(const Size& size, const std::string& normalImage,
                                     const std::string& pressedImage, const std::string& disabledImage,
                                     TextureResType texType) {
  if (!initWithSize(size)) return false;
  loadTextureNormal(normalImage, texType);
  if (!pressedImage.empty()) loadTexturePressed(pressedImage, texType);
  if (!disabledImage.empty()) loadTextureDisabled(disabledImage, texType);
  setContentSize(size);
  setTouchEnabled(true);
  return true;
}

// ---- Backgrounds ----

void EditBox::loadFromSprite(Background which, Scale9Sprite* sprite) {
  // A sprite records the file or frame name it was made from; one made any
  // other way records none and leaves the background empty.
  const std::string name = sprite != nullptr ? sprite->getResourceName() : std::string();
  const auto type = static_cast<TextureResType>(sprite != nullptr ? sprite->getResourceType() : 0);
  // Passes on the name and type alone. The sprite itself is neither added to the box nor kept, so
  // insets or a size set on it beforehand do not carry over.
  loadTexture(which, name, type);
}

// Unlike the initialisers, this passes empty names through. loadTextures("a.png", "", "", type)
// therefore marks the pressed and disabled images as not loaded, and those states fall back to the
// normal background.
void EditBox::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           TextureResType texType) {
  loadTextureNormal(normal, texType);
  loadTexturePressed(pressed, texType);
  loadTextureDisabled(disabled, texType);
}

void EditBox::loadTextureNormal(const std::string& normal, TextureResType texType) {
  loadTexture(Background::NORMAL, normal, texType);
}
void EditBox::loadTexturePressed(const std::string& pressed, TextureResType texType) {
  loadTexture(Background::PRESSED, pressed, texType);
}
void EditBox::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
  loadTexture(Background::DISABLED, disabled, texType);
}
void EditBox::loadTextureNormal(SpriteFrame* frame) { loadTexture(Background::NORMAL, frame); }
void EditBox::loadTexturePressed(SpriteFrame* frame) { loadTexture(Background::PRESSED, frame); }
void EditBox::loadTextureDisabled(SpriteFrame* frame) { loadTexture(Background::DISABLED, frame); }

Scale9Sprite* EditBox::rendererOf(Background which) const {
  switch (which) {
    case Background::NORMAL:
      return _normalRenderer;
    case Background::PRESSED:
      return _pressedRenderer;
    case Background::DISABLED:
      // Leaves the switch for the shared return below, so the function returns a renderer on every
      // path.
      break;
  }
  return _disabledRenderer;
}

void EditBox::loadTexture(Background which, const std::string& name, TextureResType texType) {
  Scale9Sprite* renderer = rendererOf(which);
  // The name and type are recorded even when the name is empty, so the stored name can be empty
  // while the renderer still holds its earlier image.
  switch (which) {
    case Background::NORMAL:
      _normalFileName = name;
      _normalTexType = texType;
      break;
    case Background::PRESSED:
      _pressedFileName = name;
      _pressedTexType = texType;
      break;
    case Background::DISABLED:
      _disabledFileName = name;
      _disabledTexType = texType;
      break;
  }
  // An empty name, or one that cannot be loaded, leaves the previous image.
  if (!name.empty()) {
    if (texType == TextureResType::PLIST) {
      renderer->initWithSpriteFrameName(name);
    } else if (texType == TextureResType::LOCAL) {
      renderer->initWithFile(name);
    }
  }
  // The first normal image gives the custom size while none is set: with _ignoreSize false and a
  // custom size of zero, a 64 by 32 image makes it 64 by 32, and a later 100 by 50 image leaves it
  // so. This must come after the load above, or it would read the size of the previous image.
  if (which == Background::NORMAL && !_ignoreSize && _customSize.equals(Size::ZERO)) {
    _customSize = renderer->getContentSize();
  }
  afterLoading(which, !name.empty());
}

// Loading from a frame changes neither the stored file name and type nor the custom size. A null
// frame keeps the old image but marks the background as not loaded.
void EditBox::loadTexture(Background which, SpriteFrame* frame) {
  if (frame != nullptr) rendererOf(which)->initWithSpriteFrame(frame);
  afterLoading(which, frame != nullptr);
}

// The shared last step of both loadTexture overloads. It records the image size that the cap
// insets are restricted to, sets the flag the press-state functions read, and marks the background
// for adaptRenderers. It must run after the renderer has taken its new image, or the recorded size
// would be stale.
void EditBox::afterLoading(Background which, bool loaded) {
  switch (which) {
    case Background::NORMAL:
      _normalTextureSize = _normalRenderer->getContentSize();
      _normalTextureLoaded = loaded;
      _normalTextureAdaptDirty = true;
      noteSceneChanged();
      break;
    case Background::PRESSED:
      _pressedTextureSize = _pressedRenderer->getContentSize();
      _pressedTextureLoaded = loaded;
      _pressedTextureAdaptDirty = true;
      noteSceneChanged();
      break;
    case Background::DISABLED:
      _disabledTextureSize = _disabledRenderer->getContentSize();
      _disabledTextureLoaded = loaded;
      _disabledTextureAdaptDirty = true;
      noteSceneChanged();
      break;
  }
  updateChildrenDisplayedRGBA();
}

// Gives the same rectangle to the three backgrounds, but each is restricted by its own image size,
// so the stored insets can differ when the images do.
void EditBox::setCapInsets(const Rect& capInsets) {
  setCapInsetsNormalRenderer(capInsets);
  setCapInsetsPressedRenderer(capInsets);
  setCapInsetsDisabledRenderer(capInsets);
}

void EditBox::setCapInsetsNormalRenderer(const Rect& capInsets) {
  // Restricted to the size recorded by the last load, so set the insets after loading the image. A
  // later load does not restrict the stored insets again.
  _capInsetsNormal = Helper::restrictCapInsetRect(capInsets, _normalTextureSize);
  _normalRenderer->setCapInsets(_capInsetsNormal);
}

void EditBox::setCapInsetsPressedRenderer(const Rect& capInsets) {
  _capInsetsPressed = Helper::restrictCapInsetRect(capInsets, _pressedTextureSize);
  _pressedRenderer->setCapInsets(_capInsetsPressed);
}

void EditBox::setCapInsetsDisabledRenderer(const Rect& capInsets) {
  _capInsetsDisabled = Helper::restrictCapInsetRect(capInsets, _disabledTextureSize);
  _disabledRenderer->setCapInsets(_capInsetsDisabled);
}

// ---- Press-state looks and sizing ----

void EditBox::onPressStateChangedToNormal() {
  _normalRenderer->setVisible(true);
  // Undoes the gray state that onPressStateChangedToDisabled may have left on the normal
  // background.
  _normalRenderer->setState(Scale9Sprite::State::NORMAL);
  _pressedRenderer->setVisible(false);
  _disabledRenderer->setVisible(false);
}

void EditBox::onPressStateChangedToPressed() {
  _normalRenderer->setState(Scale9Sprite::State::NORMAL);
  // Without a pressed image the normal one stays in view.
  _normalRenderer->setVisible(!_pressedTextureLoaded);
  _pressedRenderer->setVisible(true);
  _disabledRenderer->setVisible(false);
}

void EditBox::onPressStateChangedToDisabled() {
  if (_disabledTextureLoaded) {
    _normalRenderer->setVisible(false);
    _disabledRenderer->setVisible(true);
  } else if (_normalTextureLoaded) {
    // Without a disabled image the normal one is shown in gray.
    _normalRenderer->setState(Scale9Sprite::State::GRAY);
  }
  _pressedRenderer->setVisible(false);
}

// Sets the flags for all three backgrounds, hidden ones included, so that a background shown later
// already has the new size.
void EditBox::onSizeChanged() {
  Widget::onSizeChanged();
  _normalTextureAdaptDirty = true;
  _pressedTextureAdaptDirty = true;
  _disabledTextureAdaptDirty = true;
  noteSceneChanged();
}

// Stretches each dirty background over the whole box and centres it: a 200 by 40 box gives a
// preferred size of 200 by 40 at (100, 20). The flag is taken by reference so that clearing it
// changes the member, and a background is left alone until the next load or resize.
void EditBox::adaptRenderers() {
  const Vec2 centre(_contentSize.width / 2, _contentSize.height / 2);
  auto adapt = [&](Scale9Sprite* renderer, bool& dirty) {
    if (!dirty) return;
    renderer->setPreferredSize(_contentSize);
    renderer->setPosition(centre);
    dirty = false;
  };
  adapt(_normalRenderer, _normalTextureAdaptDirty);
  adapt(_pressedRenderer, _pressedTextureAdaptDirty);
  adapt(_disabledRenderer, _disabledTextureAdaptDirty);
}

void EditBox::releaseUpEvent() {
  Widget::releaseUpEvent();
  if (_editBoxImpl) _editBoxImpl->openKeyboard();
}

// ---- Settings ----

void EditBox::setDelegate(EditBoxDelegate* delegate) {
  _delegate = delegate;
  if (_editBoxImpl) _editBoxImpl->setDelegate(delegate);
}

void EditBox::setText(const char* text) {
  // A null pointer leaves the current text as it is; pass an empty string to clear it.
  if (text != nullptr && _editBoxImpl) _editBoxImpl->setText(text);
}
const char* EditBox::getText() const { return _editBoxImpl ? _editBoxImpl->getText() : ""; }

void EditBox::setFont(const char* fontName, int fontSize) {
  if (fontName != nullptr && _editBoxImpl) _editBoxImpl->setFont(fontName, fontSize);
}
// The implementation sets name and size together, so the other value is read back first. Without
// an implementation the size reads as -1, but setFont then drops the call, so that value goes
// nowhere.
void EditBox::setFontName(const char* fontName) { setFont(fontName, getFontSize()); }
void EditBox::setFontSize(int fontSize) { setFont(getFontName(), fontSize); }
const char* EditBox::getFontName() const { return _editBoxImpl ? _editBoxImpl->getFontName() : ""; }
// -1 stands for no implementation and is not a usable size; getMaxLength and
// getPlaceholderFontSize answer in the same way.
int EditBox::getFontSize() const { return _editBoxImpl ? _editBoxImpl->getFontSize() : -1; }

void EditBox::setFontColor(const Color3B& colour) {
  // A Color3B has no alpha, so the text becomes fully opaque and an alpha set earlier through the
  // Color4B overload is lost.
  setFontColor(Color4B(colour.r, colour.g, colour.b, 255));
}
void EditBox::setFontColor(const Color4B& colour) {
  if (_editBoxImpl) _editBoxImpl->setFontColor(colour);
}
const Color4B& EditBox::getFontColor() const {
  return _editBoxImpl ? _editBoxImpl->getFontColor() : Color4B::WHITE;
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
  if (fontName != nullptr && _editBoxImpl) _editBoxImpl->setPlaceholderFont(fontName, fontSize);
}
void EditBox::setPlaceholderFontName(const char* fontName) {
  setPlaceholderFont(fontName, getPlaceholderFontSize());
}
void EditBox::setPlaceholderFontSize(int fontSize) { setPlaceholderFont(getPlaceholderFontName(), fontSize); }
const char* EditBox::getPlaceholderFontName() const {
  return _editBoxImpl ? _editBoxImpl->getPlaceholderFontName() : "";
}
int EditBox::getPlaceholderFontSize() const {
  return _editBoxImpl ? _editBoxImpl->getPlaceholderFontSize() : -1;
}

void EditBox::setPlaceholderFontColor(const Color3B& colour) {
  setPlaceholderFontColor(Color4B(colour.r, colour.g, colour.b, 255));
}
void EditBox::setPlaceholderFontColor(const Color4B& colour) {
  if (_editBoxImpl) _editBoxImpl->setPlaceholderFontColor(colour);
}
const Color4B& EditBox::getPlaceholderFontColor() const {
  return _editBoxImpl ? _editBoxImpl->getPlaceholderFontColor() : kPlaceholderGray;
}

void EditBox::setPlaceHolder(const char* text) {
  if (text != nullptr && _editBoxImpl) _editBoxImpl->setPlaceHolder(text);
}
const char* EditBox::getPlaceHolder() const { return _editBoxImpl ? _editBoxImpl->getPlaceHolder() : ""; }

void EditBox::setInputMode(InputMode mode) {
  if (_editBoxImpl) _editBoxImpl->setInputMode(static_cast<int>(mode));
}
EditBox::InputMode EditBox::getInputMode() const {
  // This fallback applies only without an implementation. A box that has been initialised starts
  // with ANY, set in initWithSize.
  return _editBoxImpl ? static_cast<InputMode>(_editBoxImpl->getInputMode()) : InputMode::SINGLE_LINE;
}

void EditBox::setInputFlag(InputFlag flag) {
  if (_editBoxImpl) _editBoxImpl->setInputFlag(static_cast<int>(flag));
}
EditBox::InputFlag EditBox::getInputFlag() const {
  return _editBoxImpl ? static_cast<InputFlag>(_editBoxImpl->getInputFlag())
                      : InputFlag::LOWERCASE_ALL_CHARACTERS;
}

void EditBox::setReturnType(KeyboardReturnType returnType) {
  if (_editBoxImpl) _editBoxImpl->setReturnType(static_cast<int>(returnType));
}
EditBox::KeyboardReturnType EditBox::getReturnType() const {
  return _editBoxImpl ? static_cast<KeyboardReturnType>(_editBoxImpl->getReturnType())
                      : KeyboardReturnType::DEFAULT;
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
  if (_editBoxImpl) _editBoxImpl->setTextHorizontalAlignment(static_cast<int>(alignment));
}
TextHAlignment EditBox::getTextHorizontalAlignment() const {
  return _editBoxImpl ? static_cast<TextHAlignment>(_editBoxImpl->getTextHorizontalAlignment())
                      : TextHAlignment::LEFT;
}

void EditBox::setMaxLength(int maxLength) {
  if (_editBoxImpl) _editBoxImpl->setMaxLength(maxLength);
}
int EditBox::getMaxLength() const { return _editBoxImpl ? _editBoxImpl->getMaxLength() : -1; }

void EditBox::openKeyboard() const {
  if (_editBoxImpl) _editBoxImpl->openKeyboard();
}

// ---- Node and widget overrides ----

void EditBox::setPosition(const Vec2& position) {
  // The base class is updated first, so the box already has its new position when the
  // implementation is told. The other geometry overrides keep the same order.
  Widget::setPosition(position);
  if (_editBoxImpl) _editBoxImpl->setPosition(position);
}

void EditBox::setVisible(bool visible) {
  Widget::setVisible(visible);
  if (_editBoxImpl) _editBoxImpl->setVisible(visible);
}

void EditBox::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (_editBoxImpl) _editBoxImpl->setContentSize(size);
}

void EditBox::setAnchorPoint(const Vec2& anchorPoint) {
  Widget::setAnchorPoint(anchorPoint);
  if (_editBoxImpl) _editBoxImpl->setAnchorPoint(anchorPoint);
}

void EditBox::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  // Masks the flags down to the transform bit, so the implementation gets a non-zero value only
  // when the box's transform has changed.
  if (_editBoxImpl) _editBoxImpl->draw(renderer, transform, flags & FLAGS_TRANSFORM_DIRTY);
}

void EditBox::onEnter() {
  Widget::onEnter();
  if (!_editBoxImpl) return;
  _editBoxImpl->onEnter();
  // A moving parent shifts the box on screen without calling setPosition, so the implementation is
  // also updated about ten times a second. The callback uses _editBoxImpl without a check, relying
  // on the test above and on the implementation staying in place while the callback is scheduled.
  schedule([this](float dt) { _editBoxImpl->updatePosition(dt); }, kPositionInterval, "updatePosition");
}

void EditBox::onExit() {
  Widget::onExit();
  // Closes the keyboard as the box leaves the scene, so that input does not go on for a box no
  // longer shown.
  if (_editBoxImpl) _editBoxImpl->closeKeyboard();
}

// ---- Keyboard notifications ----

void EditBox::keyboardWillShow(IMEKeyboardNotificationInfo& info) {
  const Vec2 bottomLeft = convertToWorldSpace(Vec2::ZERO);
  const Vec2 topRight = convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height));
  // The rectangle is built from two converted corners, so the world scale of the box is included
  // in its width and height. The margin moves it down without making it taller.
  Rect rect(bottomLeft.x, bottomLeft.y - kKeyboardMargin, topRight.x - bottomLeft.x,
            topRight.y - bottomLeft.y);
  if (!rect.intersectsRect(info.end)) return;
  // The distance that lifts the lowered bottom edge to the top of the keyboard. A box bottom at
  // 100 gives an edge at 96, so a keyboard reaching up to 200 means a move of 104. The value is
  // kept in a member because keyboardWillHide negates it to move back.
  _adjustHeight = info.end.getMaxY() - rect.getMinY();
  if (_editBoxImpl) _editBoxImpl->doAnimationWhenKeyboardMove(info.duration, _adjustHeight);
}

void EditBox::keyboardDidShow(IMEKeyboardNotificationInfo& /*info*/) {}

void EditBox::keyboardWillHide(IMEKeyboardNotificationInfo& info) {
  if (_editBoxImpl) _editBoxImpl->doAnimationWhenKeyboardMove(info.duration, -_adjustHeight);
}

void EditBox::keyboardDidHide(IMEKeyboardNotificationInfo& /*info*/) {}

}  // namespace engine::ui
