// The background of layouts: an image, nine-slice or plain, and a solid or
// gradient colour layer behind it.
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {

namespace {

// Lower orders draw first, so the colour at -2 ends up beneath the image at -1, and both beneath
// children of order 0 and up.
constexpr int kBackGroundImageZOrder = -1;
constexpr int kBackGroundColorZOrder = -2;
// The image and both colour layers share this tag, so a lookup by tag cannot tell them apart; the
// code goes by the member pointers.
constexpr int kBackGroundTag = -1;

}  // namespace

// Makes a new sprite without looking for an old one. Callers check that _backGroundImage is null
// first, or the earlier sprite would stay attached with no pointer to it.
void Layout::addBackGroundImage() {
  _backGroundImage = Scale9Sprite::create();
  _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
  addProtectedChild(_backGroundImage, kBackGroundImageZOrder, kBackGroundTag);
  _backGroundImage->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
}

// An empty name leaves the present image as it is; taking the image away is the job of
// removeBackGroundImage.
void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
  if (fileName.empty()) return;
  if (_backGroundImage == nullptr) {
    addBackGroundImage();
    // The nine-slice flag can outlive the sprite, since removeBackGroundImage leaves it set, and
    // addBackGroundImage starts each sprite as SIMPLE.
    if (_backGroundScale9Enabled) _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SLICE);
  }
  _backGroundImageFileName = fileName;
  _bgImageTexType = texType;
  switch (texType) {
    case TextureResType::LOCAL:
      _backGroundImage->initWithFile(fileName);
      break;
    case TextureResType::PLIST:
      _backGroundImage->initWithSpriteFrameName(fileName);
      break;
  }
  // Must be read before the preferred size is applied below. For a 64 by 64 image in a 300 by 100
  // layout this records 64 by 64; the sprite then becomes 300 by 100 if sliced and stays 64 by 64
  // if not.
  _backGroundImageTextureSize = _backGroundImage->getContentSize();
  _backGroundImage->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
  _backGroundImage->setPreferredSize(_backGroundScale9Enabled ? _contentSize : _backGroundImageTextureSize);
  // The stored colour and opacity are applied on every load, which covers values set before the
  // sprite existed.
  _backGroundImage->setColor(_backGroundImageColor);
  _backGroundImage->setOpacity(_backGroundImageOpacity);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
  if (_backGroundScale9Enabled == enabled) return;
  _backGroundScale9Enabled = enabled;
  if (_backGroundImage == nullptr) {
    addBackGroundImage();
    // With no file name stored yet this returns at once, and the new sprite waits without an image
    // for a later setBackGroundImage.
    setBackGroundImage(_backGroundImageFileName, _bgImageTexType);
  }
  if (enabled) {
    _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    _backGroundImage->setPreferredSize(_contentSize);
  } else {
    _backGroundImage->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _backGroundImage->setPreferredSize(_backGroundImageTextureSize);
  }
  // The insets setter passes nothing to the sprite while the flag is off, so insets stored during
  // that time reach it here.
  setBackGroundImageCapInsets(_backGroundImageCapInsets);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
  _backGroundImageCapInsets = capInsets;
  if (_backGroundScale9Enabled && _backGroundImage != nullptr) _backGroundImage->setCapInsets(capInsets);
}

// The nine-slice flag, cap insets, colour and opacity survive, ready for the next image.
void Layout::removeBackGroundImage() {
  if (_backGroundImage == nullptr) return;
  removeProtectedChild(_backGroundImage, true);
  _backGroundImage = nullptr;
  _backGroundImageFileName.clear();
  _backGroundImageTextureSize = Size::ZERO;
}

// Works in two steps around the assignment of _colorType: the first switch reads the old type to
// remove its layer, the second reads the new type to build one. Going from SOLID to GRADIENT thus
// removes _colorRender and then creates _gradientRender. Asking for the present type keeps the
// existing layer.
void Layout::setBackGroundColorType(BackGroundColorType type) {
  if (_colorType == type) return;
  const auto removeColor = [this] {
    if (_colorRender == nullptr) return;
    removeProtectedChild(_colorRender, true);
    _colorRender = nullptr;
  };
  const auto removeGradient = [this] {
    if (_gradientRender == nullptr) return;
    removeProtectedChild(_gradientRender, true);
    _gradientRender = nullptr;
  };
  switch (_colorType) {
    case BackGroundColorType::NONE:
      removeColor();
      removeGradient();
      break;
    case BackGroundColorType::SOLID:
      removeColor();
      break;
    case BackGroundColorType::GRADIENT:
      removeGradient();
      break;
  }
  _colorType = type;
  switch (_colorType) {
    case BackGroundColorType::NONE:
      break;
    case BackGroundColorType::SOLID:
      _colorRender = LayerColor::create();
      // A new layer knows nothing of earlier setter calls, so it gets its size, opacity and colour
      // from the stored fields.
      _colorRender->setContentSize(_contentSize);
      _colorRender->setOpacity(_cOpacity);
      _colorRender->setColor(_cColor);
      addProtectedChild(_colorRender, kBackGroundColorZOrder, kBackGroundTag);
      break;
    case BackGroundColorType::GRADIENT:
      _gradientRender = LayerGradient::create();
      _gradientRender->setContentSize(_contentSize);
      _gradientRender->setOpacity(_cOpacity);
      _gradientRender->setStartColor(_gStartColor);
      _gradientRender->setEndColor(_gEndColor);
      _gradientRender->setVector(_alongVector);
      addProtectedChild(_gradientRender, kBackGroundColorZOrder, kBackGroundTag);
      break;
  }
}

void Layout::setBackGroundColor(const Color3B& color) {
  _cColor = color;
  if (_colorRender != nullptr) _colorRender->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
  _gStartColor = startColor;
  _gEndColor = endColor;
  if (_gradientRender != nullptr) {
    _gradientRender->setStartColor(startColor);
    _gradientRender->setEndColor(endColor);
  }
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
  _cOpacity = opacity;
  switch (_colorType) {
    case BackGroundColorType::NONE:
      break;
    case BackGroundColorType::SOLID:
      if (_colorRender != nullptr) _colorRender->setOpacity(opacity);
      break;
    case BackGroundColorType::GRADIENT:
      if (_gradientRender != nullptr) _gradientRender->setOpacity(opacity);
      break;
  }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
  _alongVector = vector;
  if (_gradientRender != nullptr) _gradientRender->setVector(vector);
}

void Layout::setBackGroundImageColor(const Color3B& color) {
  _backGroundImageColor = color;
  if (_backGroundImage != nullptr) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
  _backGroundImageOpacity = opacity;
  if (_backGroundImage != nullptr) _backGroundImage->setOpacity(opacity);
}

}  // namespace engine::ui
