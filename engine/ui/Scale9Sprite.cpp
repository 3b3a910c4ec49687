/*
 * Draws an image whose centre stretches while its borders keep their size, by turning cap insets
 * into the centre rectangle of the base sprite. The creation functions go through makeSprite() and
 * an initialiser, which loads the image first and then calls setupSlices() to choose between
 * insets read from the texture and those of the caller. Both ways end in setCapInsets(), which
 * stores the four border widths and derives the centre from them. The widths are kept even while
 * slicing is off, so switching it on again can rebuild the centre.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <new>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/shaders/FragmentShaders2D.h"
#include "engine/renderer/shaders/VertexShaders2D.h"

namespace engine::ui {

// Shared by the creation functions: runs the given initialiser and returns an autoreleased sprite,
// or deletes the sprite and returns null when the initialiser fails.
template <class Init>
Scale9Sprite* Scale9Sprite::makeSprite(const Init& initialise) {
  auto* sprite = new (std::nothrow) Scale9Sprite();
  if (sprite == nullptr) return nullptr;
  if (initialise(sprite)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

// ---- Creation ----

Scale9Sprite* Scale9Sprite::create() {
  return makeSprite([](Scale9Sprite* sprite) { return sprite->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
  return makeSprite([&](Scale9Sprite* sprite) { return sprite->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
  return create(file, rect, Rect::ZERO);
}

// The place of the rectangle decides its meaning: before the file name it holds cap insets, after
// it the part of the texture to show.
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
  return makeSprite([&](Scale9Sprite* sprite) { return sprite->initWithFile(capInsets, file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(Rect::ZERO, file); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
  return makeSprite([&](Scale9Sprite* sprite) { return sprite->initWithSpriteFrame(spriteFrame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
  return createWithSpriteFrame(spriteFrame, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets) {
  return makeSprite(
      [&](Scale9Sprite* sprite) { return sprite->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
  Scale9Sprite* sprite = createWithSpriteFrameName(spriteFrameName, Rect::ZERO);
  if (sprite == nullptr) log("Could not allocate Scale9Sprite()");
  return sprite;
}

// ---- Initialisation ----

bool Scale9Sprite::init() {
  const bool result = Sprite::init();
  // There is no image yet, so zero insets are divided into thirds of the current untrimmed size.
  setupSlices(nullptr, Rect::ZERO);
  return result;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
  // A zero rectangle stands for the whole image.
  const bool result = rect.equals(Rect::ZERO) ? Sprite::initWithFile(file) : Sprite::initWithFile(file, rect);
  // Must follow the base initialisation, since the slices are measured on the texture and
  // rectangle it has set. It also runs after a failed load, and setupSlices() accepts a null
  // texture.
  setupSlices(getTexture(), capInsets);
  return result;
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
  const bool result = Sprite::initWithFile(file);
  setupSlices(getTexture(), capInsets);
  return result;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
  const bool result = Sprite::initWithSpriteFrame(spriteFrame);
  setupSlices(getTexture(), capInsets);
  return result;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets) {
  const bool result = Sprite::initWithSpriteFrameName(spriteFrameName);
  setupSlices(getTexture(), capInsets);
  return result;
}

bool Scale9Sprite::initWithFile(const std::string& file) {
  // The insets are computed from the untrimmed size, so they are read before loading another image
  // can change it.
  const Rect insets = getCapInsets();
  const bool result = Sprite::initWithFile(file);
  setupSlices(getTexture(), insets);
  return result;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
  const Rect insets = getCapInsets();
  const bool result = Sprite::initWithFile(file, rect);
  setupSlices(getTexture(), insets);
  return result;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
  const Rect insets = getCapInsets();
  const bool result = Sprite::initWithSpriteFrameName(spriteFrameName);
  setupSlices(getTexture(), insets);
  return result;
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                        const Size& originalSize, const Rect& capInsets) {
  if (sprite == nullptr || sprite->getTexture() == nullptr) {
    // Without a texture there is nothing to read markers from, so the insets are applied directly.
    const bool result = initWithTexture(nullptr, rect, rotated);
    if (!_isPatch9) setCapInsets(capInsets);
    return result;
  }
  Texture2D* texture = sprite->getTexture();
  // A zero rectangle is replaced by the full size of the texture.
  const Rect frameRect = rect.equals(Rect::ZERO) ? Rect(Vec2::ZERO, texture->getContentSize()) : rect;
  SpriteFrame* frame = SpriteFrame::createWithTexture(texture, frameRect, rotated, offset, originalSize);
  const bool result = Sprite::initWithSpriteFrame(frame);
  setupSlices(texture, capInsets);
  return result;
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
  // Passing the rectangle's own size as the original size, with no offset, describes an image from
  // which nothing was trimmed.
  return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
  return init(sprite, rect, false, capInsets);
}

// Swaps the picture of an existing sprite. It calls setCapInsets() directly, so markers in the
// texture are not looked up as they are during initialisation.
bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets) {
  const float scale = Director::getInstance()->getContentScaleFactor();
  Texture2D* texture = sprite != nullptr ? sprite->getTexture() : nullptr;
  // The frame is made from values multiplied by the content scale factor: with a factor of 2, (10,
  // 5, 40, 20) becomes (20, 10, 80, 40). The cap insets are passed on unscaled.
  const Rect rectInPixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                          rect.size.height * scale);
  SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rectInPixels, rotated, offset * scale,
                                                      Size(originalSize.width * scale, originalSize.height * scale));
  Sprite::setSpriteFrame(frame);
  setCapInsets(capInsets);
  return true;
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
  return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
  // The frame goes first, because the insets are checked against the size of the new image.
  Sprite::setSpriteFrame(spriteFrame);
  setCapInsets(capInsets);
}

Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) const {
  // The initialiser takes a non-const sprite but only asks it for its texture, so this sprite
  // stays unchanged.
  auto* self = const_cast<Scale9Sprite*>(this);
  return makeSprite([&](Scale9Sprite* sprite) {
    return sprite->init(self, _rect, _rectRotated, Vec2::ZERO, _untrimmedContentSize, capInsets);
  });
}

// Sets up the copy from the same frame and insets before the other properties, since initialising
// later would overwrite them.
void Scale9Sprite::copyTo(Scale9Sprite* copy) const {
  copy->initWithSpriteFrame(getSpriteFrame(), getCapInsets());
  copy->setRenderingType(_renderingType);
  if (_renderMode != RenderMode::POLYGON) copy->setScale9Enabled(isScale9Enabled());
  copy->_isPatch9 = _isPatch9;
  copy->_brightState = _brightState;
  // Copied after the initialisation and the stretch switches, so that these cannot replace the
  // size.
  copy->setContentSize(getContentSize());
  copy->setPosition(getPosition());
  copy->setScaleX(getScaleX());
  copy->setScaleY(getScaleY());
  copy->setRotation(getRotation());
  copy->setRotationSkewX(getRotationSkewX());
  copy->setRotationSkewY(getRotationSkewY());
  copy->setColor(getColor());
  copy->setOpacity(getOpacity());
  copy->_untrimmedContentSize = _untrimmedContentSize;
}

// ---- Slicing ----

void Scale9Sprite::setupSlices(Texture2D* texture, const Rect& capInsets) {
  if (texture != nullptr && texture->isContain9PatchInfo()) {
    const Rect& parsed = texture->getSpriteFrameCapInset(getSpriteFrame());
    if (!parsed.equals(Rect::ZERO)) {
      // Cuts away the one-pixel border that carries the nine-patch markers.
      Rect rect = _rect;
      rect.origin.x += 1.3f;
      rect.origin.y += 1.3f;
      rect.size.width -= 2.0f;
      rect.size.height -= 2.0f;
      // Comes before setCapInsets(), which uses the new rectangle to find the centre.
      setTextureRect(rect);
      _isPatch9 = true;
      setCapInsets(parsed);
    }
  }
  if (!_isPatch9) setCapInsets(capInsets);
}

// The inverse of the border widths stored by setCapInsets(): the centre is what the borders leave
// of the untrimmed size.
Rect Scale9Sprite::insetsRect() const {
  return Rect(_insetLeft, _insetTop, _untrimmedContentSize.width - _insetLeft - _insetRight,
              _untrimmedContentSize.height - _insetTop - _insetBottom);
}

Rect Scale9Sprite::getCapInsets() const { return insetsRect(); }

// Takes the centre area in coordinates of the untrimmed image, measured from its top left corner.
// A zero rectangle means equal thirds, so 90 x 60 gives (30, 20, 30, 20).
void Scale9Sprite::setCapInsets(const Rect& insetsIn) {
  const Size original = _untrimmedContentSize;
  Rect insets = insetsIn;
  if (insets.equals(Rect::ZERO))
    insets = Rect(original.width / 3.0f, original.height / 3.0f, original.width / 3.0f, original.height / 3.0f);
  // Values larger than the image are replaced: an origin by 0, a size by 1. Each is checked by
  // itself, not the sum of origin and size.
  if (insets.origin.x > original.width) insets.origin.x = 0.0f;
  if (insets.origin.y > original.height) insets.origin.y = 0.0f;
  if (insets.size.width > original.width) insets.size.width = 1.0f;
  if (insets.size.height > original.height) insets.size.height = 1.0f;

  // Stored in every rendering type, so that a later switch to SLICE can start from them.
  _insetLeft = insets.origin.x;
  _insetTop = insets.origin.y;
  _insetRight = original.width - _insetLeft - insets.size.width;
  _insetBottom = original.height - _insetTop - insets.size.height;

  // From the untrimmed image to the trimmed texture rectangle; the offset's y
  // grows up while the insets' y grows down.
  const Size trimmed = _rect.size;
  // Subtracts the strip trimmed from the left. With an original width of 100, a trimmed width of
  // 80 and an offset of 5, that strip is 10 + 5 = 15, and an inset at 30 becomes 15.
  float x = insets.origin.x - ((original.width - trimmed.width) / 2.0f + _unflippedOffsetPositionFromCenter.x);
  float y = insets.origin.y - ((original.height - trimmed.height) / 2.0f - _unflippedOffsetPositionFromCenter.y);
  // Limits the centre to the trimmed rectangle, because the insets may reach into parts that were
  // cut away.
  const float x1 = std::max(0.0f, x);
  const float y1 = std::max(0.0f, y);
  const float x2 = std::min(trimmed.width, x + insets.size.width);
  const float y2 = std::min(trimmed.height, y + insets.size.height);
  const Rect center(x1, y1, x2 - x1, y2 - y1);
  // A simple sprite keeps its full centre, and a polygon sprite has no slices.
  if (_renderingType == RenderingType::SLICE && _renderMode != RenderMode::POLYGON) setCenterRect(center);
}

// Changes one border and leaves the opposite one as it is, so the centre takes up the difference.
// With width 90 and borders of 30, a left inset of 20 makes the centre 40 wide. While the type is
// SIMPLE the value is only stored.
void Scale9Sprite::setInsetLeft(float leftInset) {
  _insetLeft = leftInset;
  if (_renderingType == RenderingType::SLICE) setCapInsets(insetsRect());
}

void Scale9Sprite::setInsetTop(float topInset) {
  _insetTop = topInset;
  if (_renderingType == RenderingType::SLICE) setCapInsets(insetsRect());
}

void Scale9Sprite::setInsetRight(float rightInset) {
  _insetRight = rightInset;
  if (_renderingType == RenderingType::SLICE) setCapInsets(insetsRect());
}

void Scale9Sprite::setInsetBottom(float bottomInset) {
  _insetBottom = bottomInset;
  if (_renderingType == RenderingType::SLICE) setCapInsets(insetsRect());
}

void Scale9Sprite::setRenderingType(RenderingType type) {
  if (_renderMode == RenderMode::POLYGON || _renderingType == type) return;
  _renderingType = type;
  if (_renderingType == RenderingType::SLICE) {
    // Rebuilds the centre from the stored borders, including any set while slicing was off.
    setCapInsets(insetsRect());
  } else {
    // Makes the centre cover the whole image, so no border keeps a fixed size.
    setCenterRectNormalized(Rect(0.0f, 0.0f, 1.0f, 1.0f));
  }
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
  if (_renderMode == RenderMode::POLYGON) return;
  // Does nothing if the type is already right, but stretching is still set below, so the two
  // settings end up in agreement.
  setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
  setStretchEnabled(enabled);
}

// ---- Gray state ----

void Scale9Sprite::setState(State state) {
  if (_brightState == state) return;
  _brightState = state;
  // A texture whose alpha is stored in a second texture needs the shaders that read both. The
  // choice is made for the texture held at the time of the call.
  const bool separateAlpha = _texture != nullptr && _texture->getAlphaTexture() != nullptr;
  switch (state) {
    case State::NORMAL:
      updateShaders(VS_POSITION_TEXTURE_COLOR, separateAlpha ? FS_ALPHA_MASK : FS_TEXTURE_COLOR);
      break;
    case State::GRAY:
      updateShaders(VS_POSITION_TEXTURE_COLOR, separateAlpha ? FS_ALPHA_MASK_GRAY : FS_GRAY);
      break;
  }
}

}  // namespace engine::ui
