// One named image inside a texture: the texture (or the file to load it from),
// the rectangle, whether it is stored turned by 90 degrees, where the trimmed
// rectangle sits in the untrimmed image, and optionally an anchor point, a
// stretchable centre and a polygon outline.
//
// Every size and position is kept in pixels and in points; points are pixels
// divided by the director's content scale factor at the time of the change.
#pragma once

#include <string>

#include "engine/2d/PolygonInfo.h"
#include "engine/base/Clonable.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref, public Clonable {
 public:
  // Returns a frame even when the file does not exist (it then stays as constructed).
  static SpriteFrame* create(const std::string& filename, const Rect& rect);
  // Null when the file does not exist.
  static SpriteFrame* create(const std::string& filename, const Rect& rectInPixels, bool rotated,
                             const Vec2& offsetInPixels, const Size& originalSizeInPixels);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                        const Vec2& offsetInPixels, const Size& originalSizeInPixels);

  SpriteFrame() = default;
  ~SpriteFrame() override;
  SpriteFrame(const SpriteFrame&) = delete;
  SpriteFrame& operator=(const SpriteFrame&) = delete;

  bool initWithTexture(Texture2D* texture, const Rect& rect);
  bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                       const Size& originalSizeInPixels);
  // False, changing nothing, when the file does not exist.
  bool initWithTextureFilename(const std::string& filename, const Rect& rect);
  bool initWithTextureFilename(const std::string& filename, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);

  // Texture, pixel rectangle, rotation, offset and untrimmed size, and the
  // polygon; not the file name, anchor point or centre rectangle.
  SpriteFrame* clone() const override;

  const Rect& getRectInPixels() const { return _rectInPixels; }
  void setRectInPixels(const Rect& rectInPixels);
  const Rect& getRect() const { return _rect; }
  void setRect(const Rect& rect);
  bool isRotated() const { return _rotated; }
  void setRotated(bool rotated) { _rotated = rotated; }

  // Points, origin at the top left.
  const Rect& getCenterRect() const { return _centerRect; }
  void setCenterRectInPixels(const Rect& centerRect);
  bool hasCenterRect() const;

  const Vec2& getOffset() const { return _offset; }
  void setOffset(const Vec2& offset);
  const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
  void setOffsetInPixels(const Vec2& offsetInPixels);

  const Size& getOriginalSize() const { return _originalSize; }
  void setOriginalSize(const Size& size) { _originalSize = size; }
  const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
  void setOriginalSizeInPixels(const Size& size) { _originalSizeInPixels = size; }

  const Vec2& getAnchorPoint() const { return _anchorPoint; }
  void setAnchorPoint(const Vec2& anchorPoint) { _anchorPoint = anchorPoint; }
  bool hasAnchorPoint() const;

  // The texture when known; otherwise the file's texture from the director's
  // texture cache, asked anew on each call and not kept.
  Texture2D* getTexture() const;
  void setTexture(Texture2D* texture);
  const std::string& getTextureFilename() const { return _textureFilename; }

  const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }
  void setPolygonInfo(const PolygonInfo& polygonInfo) { _polygonInfo = polygonInfo; }
  bool hasPolygonInfo() const { return _polygonInfo.getVertCount() != 0; }

 private:
  Vec2 _offset;
  // NaN components stand for "none", set by the initialisers.
  Vec2 _anchorPoint;
  Size _originalSize;
  Rect _rectInPixels;
  bool _rotated = false;
  Rect _rect;
  Rect _centerRect;
  Vec2 _offsetInPixels;
  Size _originalSizeInPixels;
  Texture2D* _texture = nullptr;  // retained
  std::string _textureFilename;
  PolygonInfo _polygonInfo;
};

}  // namespace engine
