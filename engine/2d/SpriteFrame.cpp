/*
 * Builds sprite frames and keeps their pixel and point measures in step. The static makers
 * allocate a frame, run an initialiser and let finish autorelease or delete it. An initialisation
 * that succeeds ends in the pixel form of initWithTexture, which derives the points from the
 * director's content scale factor. A frame either retains a texture or keeps a file name, which
 * getTexture resolves through the texture cache on demand. The initialisers also reset the anchor
 * point and centre rectangle to "none", so those have to be set afterwards.
 */
#include "engine/2d/SpriteFrame.h"

#include <limits>
#include <new>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

// Points to pixels; divided goes the other way. With factor 2, origin (1, 2) and size 10 x 20
// become origin (2, 4) and size 20 x 40.
Rect scaled(const Rect& rect, float factor) {
  return {rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor,
          rect.size.height * factor};
}

Rect divided(const Rect& rect, float divisor) {
  return {rect.origin.x / divisor, rect.origin.y / divisor, rect.size.width / divisor,
          rect.size.height / divisor};
}

// Deletes the frame and answers null when the initialisation failed.
SpriteFrame* finish(SpriteFrame* frame, bool initialised) {
  // The makers allocate with nothrow, so null here means that memory ran out.
  if (frame == nullptr) return nullptr;
  if (!initialised) {
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  return frame;
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  auto* frame = new (std::nothrow) SpriteFrame();
  if (frame == nullptr) return nullptr;
  frame->initWithTextureFilename(filename, rect);
  return finish(frame, true);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  auto* frame = new (std::nothrow) SpriteFrame();
  return finish(frame,
                frame != nullptr && frame->initWithTextureFilename(filename, rectInPixels, rotated,
                                                                   offsetInPixels, originalSizeInPixels));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* frame = new (std::nothrow) SpriteFrame();
  // The null test comes first in the condition, so a failed allocation never reaches the
  // initialiser.
  return finish(frame, frame != nullptr && frame->initWithTexture(texture, rect));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  auto* frame = new (std::nothrow) SpriteFrame();
  return finish(frame, frame != nullptr && frame->initWithTexture(texture, rectInPixels, rotated,
                                                                  offsetInPixels, originalSizeInPixels));
}

SpriteFrame::~SpriteFrame() {
  if (_texture != nullptr) _texture->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
  // The pixel form divides by the same factor again, which restores the point rectangle. The image
  // counts as untrimmed: no offset, and an original size equal to the rectangle's.
  const Rect inPixels = scaled(rect, contentScale());
  return initWithTexture(texture, inPixels, false, Vec2::ZERO, inPixels.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  _texture = texture;
  // Null is allowed and means that the texture comes from the file name later.
  if (texture != nullptr) texture->retain();
  const float scale = contentScale();
  _rectInPixels = rectInPixels;
  _rect = divided(rectInPixels, scale);
  _offsetInPixels = offsetInPixels;
  _offset = offsetInPixels / scale;
  _originalSizeInPixels = originalSizeInPixels;
  _originalSize = originalSizeInPixels / scale;
  _rotated = rotated;
  // NaN is the one float that differs from itself, which the has... methods test with x == x. Zero
  // could not serve as the mark, since (0, 0) is a valid anchor point.
  const float none = std::numeric_limits<float>::quiet_NaN();
  _anchorPoint = Vec2(none, none);
  _centerRect = Rect(none, none, none, none);
  return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
  const Rect inPixels = scaled(rect, contentScale());
  return initWithTextureFilename(filename, inPixels, false, Vec2::ZERO, inPixels.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  // Checked before any field is written, so a missing file leaves the frame as it was.
  if (!FileUtils::getInstance()->isFileExist(filename)) return false;
  // The texture is loaded from the file when first asked for.
  _texture = nullptr;
  _textureFilename = filename;
  _rectInPixels = rectInPixels;
  // initWithTexture does not touch _textureFilename, so the name stored above survives for
  // getTexture.
  return initWithTexture(nullptr, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

SpriteFrame* SpriteFrame::clone() const {
  auto* copy = new (std::nothrow) SpriteFrame();
  if (copy == nullptr) return nullptr;
  // The copy's point values are derived anew from the pixels, so they follow the content scale
  // factor of now, not the one in force when this frame was set up.
  copy->initWithTexture(_texture, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
  copy->setPolygonInfo(_polygonInfo);
  copy->autorelease();
  return copy;
}

void SpriteFrame::setRect(const Rect& rect) {
  _rect = rect;
  _rectInPixels = scaled(rect, contentScale());
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
  _rectInPixels = rectInPixels;
  _rect = divided(rectInPixels, contentScale());
}

void SpriteFrame::setCenterRectInPixels(const Rect& centerRect) {
  // Unlike the other measures, the centre is kept in points only.
  _centerRect = divided(centerRect, contentScale());
}

bool SpriteFrame::hasCenterRect() const {
  const float x = _centerRect.origin.x;
  return x == x;  // false only for the NaN that marks "none"
}

void SpriteFrame::setOffset(const Vec2& offset) {
  _offset = offset;
  _offsetInPixels = offset * contentScale();
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
  _offsetInPixels = offsetInPixels;
  _offset = offsetInPixels / contentScale();
}

bool SpriteFrame::hasAnchorPoint() const {
  const float x = _anchorPoint.x;
  return x == x;
}

Texture2D* SpriteFrame::getTexture() const {
  if (_texture != nullptr) return _texture;
  if (!_textureFilename.empty())
    return Director::getInstance()->getTextureCache()->addImage(_textureFilename);
  return nullptr;
}

void SpriteFrame::setTexture(Texture2D* texture) {
  // Without this test, setting the same texture again could release its last reference before
  // retaining it. The file name stays untouched, so after setTexture(nullptr) a frame that has one
  // falls back to the file.
  if (_texture == texture) return;
  if (_texture != nullptr) _texture->release();
  if (texture != nullptr) texture->retain();
  _texture = texture;
}

}  // namespace engine
