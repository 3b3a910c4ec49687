#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/TextureDescriptor.h"

namespace engine::backend {

// A GPU texture. Concrete 2D and cube textures come from the device.
class TextureBackend : public Ref {
 public:
  using ReadPixelsCallback =
      std::function<void(const unsigned char* bytes, std::size_t width, std::size_t height)>;

  virtual void updateSamplerDescriptor(const SamplerDescriptor& sampler) = 0;
  // Reads pixels back; the callback runs once the GPU has delivered them.
  virtual void getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height, bool flipImage,
                        ReadPixelsCallback callback) = 0;
  // Makes the mipmap levels; later calls do nothing.
  virtual void generateMipmaps() = 0;
  // Backends call this first and then (re)create their texture.
  virtual void updateTextureDescriptor(const TextureDescriptor& descriptor);
  // Whether quads that fall texel on pixel (see TexelsOnPixels) are drawn
  // faster, with the same pixels, from a copy of this texture in the
  // drawables' byte order: see CommandBuffer::setDrawableOrderTextures.
  virtual bool offersDrawableOrderCopy() const { return false; }

  uint8_t getBitsPerElement() const { return _bitsPerElement; }
  bool hasMipmaps() const { return _hasMipmaps; }
  uint32_t getWidth() const { return _width; }
  uint32_t getHeight() const { return _height; }
  TextureType getTextureType() const { return _textureType; }
  PixelFormat getTextureFormat() const { return _textureFormat; }
  TextureUsage getTextureUsage() const { return _textureUsage; }
  // Changes whenever the texture's bytes or sampling do; no two textures of
  // the process ever share one.
  uint64_t getContentVersion() const { return _contentVersion; }

 protected:
  explicit TextureBackend(const TextureDescriptor& descriptor);
  // Called by the backends after they changed the texture's bytes or sampler.
  void noteTextureChanged();

  uint8_t _bitsPerElement = 0;
  bool _hasMipmaps = false;
  bool _isCompressed = false;
  uint32_t _width = 0;
  uint32_t _height = 0;
  TextureType _textureType = TextureType::TEXTURE_2D;
  PixelFormat _textureFormat = PixelFormat::NONE;
  TextureUsage _textureUsage = TextureUsage::READ;
  uint64_t _contentVersion = 0;
};

}  // namespace engine::backend
