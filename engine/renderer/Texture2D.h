// The engine's 2D texture: one backend texture and what the engine needs to
// know about it (format, sizes, coordinate extents, premultiplied alpha,
// filtering, an optional alpha companion and nine-patch cap insets).
//
// It never talks to the GPU itself: it describes the texture to the backend,
// converts pixels when the wanted format differs, and hands the bytes over.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/FontDefinition.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/MipmapInfo.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/TextureDescriptor.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class Image;
class SpriteFrame;

namespace backend {
class ProgramState;
class Texture2DBackend;
class TextureBackend;
}  // namespace backend

class Texture2D : public Ref {
 public:
  using PixelFormat = backend::PixelFormat;

  using MipmapInfo = engine::MipmapInfo;

  Texture2D();
  ~Texture2D() override;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  // ---- Initialisation; each answers false and changes nothing on failure ----
  // The content size always follows the pixel size; contentSize is not used.
  bool initWithData(const void* data, int64_t dataLen, PixelFormat pixelFormat, PixelFormat renderFormat,
                    int pixelsWide, int pixelsHigh, const Size& contentSize, bool preMultipliedAlpha = false);
  bool initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, PixelFormat renderFormat,
                       int pixelsWide, int pixelsHigh, bool preMultipliedAlpha = false);
  bool initWithImage(Image* image);
  // False also when the upload was refused.
  bool initWithImage(Image* image, PixelFormat format);
  bool initWithString(const char* text, const FontDefinition& definition);
  bool initWithString(const char* text, const std::string& fontName, float fontSize,
                      const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                      TextVAlignment vAlignment = TextVAlignment::TOP, bool enableWrap = true,
                      int overflow = 0);
  // Adopts a 2D backend texture (render targets, grids).
  bool initWithBackendTexture(backend::TextureBackend* texture, bool preMultipliedAlpha = false);
  // Data must already be in the texture's format.
  bool updateWithData(void* data, int offsetX, int offsetY, int width, int height);

  // ---- Filtering ----
  void setTexParameters(const backend::SamplerDescriptor& descriptor);
  void setAliasTexParameters();
  void setAntiAliasTexParameters();
  void generateMipmap();

  // ---- Accessors ----
  PixelFormat getPixelFormat() const { return _pixelFormat; }
  int getPixelsWide() const { return _pixelsWide; }
  int getPixelsHigh() const { return _pixelsHigh; }
  backend::TextureBackend* getBackendTexture() const { return _texture; }
  float getMaxS() const { return _maxS; }
  void setMaxS(float maxS) { _maxS = maxS; }
  float getMaxT() const { return _maxT; }
  void setMaxT(float maxT) { _maxT = maxT; }
  const Size& getContentSizeInPixels() const { return _contentSize; }
  // In points: pixels divided by the director's content scale factor.
  Size getContentSize() const;
  bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
  bool hasMipmaps() const;
  const std::string& getPath() const { return _filePath; }
  void setRenderTarget(bool renderTarget) { _isRenderTarget = renderTarget; }
  bool isRenderTarget() const { return _isRenderTarget; }

  // ---- Alpha companion ----
  // Null is ignored; a companion marks the texture premultiplied.
  void setAlphaTexture(Texture2D* alphaTexture);
  Texture2D* getAlphaTexture() const { return _alphaTexture; }
  bool hasAlphaTexture() const;

  // ---- Nine-patch cap insets; a null frame stands for the whole texture ----
  bool isContain9PatchInfo() const { return _ninePatchInfo != nullptr; }
  void addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets);
  // Call only when isContain9PatchInfo() holds.
  const Rect& getSpriteFrameCapInset(SpriteFrame* spriteFrame) const;
  void removeSpriteFrameCapInset(SpriteFrame* spriteFrame);

  // ---- Drawing itself, through the director's renderer ----
  void drawAtPoint(const Vec2& point, float globalZOrder);
  void drawInRect(const Rect& rect, float globalZOrder);

  // ---- Pixel formats ----
  static void setDefaultAlphaPixelFormat(PixelFormat format);
  static PixelFormat getDefaultAlphaPixelFormat();
  static const backend::PixelFormatInfoMap& getPixelFormatInfoMap();
  static int32_t getBitsPerPixelForFormat(PixelFormat format);
  int32_t getBitsPerPixelForFormat() const;
  // Null for formats without a description.
  const char* getStringForFormat() const;

  const CustomCommand& getCustomCommand() const { return _customCommand; }

 private:
  struct NinePatchInfo {
    Rect capInsetSize;
    std::unordered_map<SpriteFrame*, Rect> capInsetMap;
  };

  void initProgram();
  // Sends the filters of the current antialias mode, keeping address modes.
  void sendFiltering();
  backend::Texture2DBackend* backend2D() const;

  PixelFormat _pixelFormat = PixelFormat::AUTO;
  int _pixelsWide = 0;
  int _pixelsHigh = 0;
  backend::TextureBackend* _texture = nullptr;
  float _maxS = 0.0f;
  float _maxT = 0.0f;
  Size _contentSize;
  bool _hasPremultipliedAlpha = false;
  bool _hasMipmaps = false;
  bool _antialiasEnabled = true;
  NinePatchInfo* _ninePatchInfo = nullptr;
  std::string _filePath;
  Texture2D* _alphaTexture = nullptr;
  backend::ProgramState* _programState = nullptr;
  backend::UniformLocation _mvpMatrixLocation;
  backend::UniformLocation _textureLocation;
  CustomCommand _customCommand;
  bool _isRenderTarget = false;
};

}  // namespace engine
