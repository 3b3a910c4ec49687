/*
 * Keeps a 2D texture and its sampler in a storage object and uploads pixels into it. The
 * descriptor update creates the texture first and the sampler second, then works out the row size.
 * The four upload methods, plain or compressed, whole or partial, all end in updateSubData, which
 * checks the region, converts RGB if needed and hands the rows to Metal. Changes to pixels or
 * sampler are reported through noteTextureChanged.
 */
#include "engine/renderer/metal/TextureMTL.h"

#include <cstdlib>
#include <cstring>

#include "engine/renderer/backend/ContentGeneration.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

namespace engine::backend {

namespace {

// RGB888 has no Metal format: each pixel gets a fourth, opaque byte.
unsigned char* widenRgbToRgba(const uint8_t* data, std::size_t width, std::size_t height) {
  // The caller owns the result and must release it with std::free; null means the allocation
  // failed. Pixel 2, for example, moves from source bytes 6 to 8 to bytes 8 to 10, and byte 11
  // becomes 255.
  const std::size_t pixels = width * height;
  auto* widened = static_cast<unsigned char*>(std::malloc(pixels * 4));
  if (!widened) {
    return nullptr;
  }
  for (std::size_t i = 0; i < pixels; ++i) {
    std::memcpy(widened + i * 4, data + i * 3, 3);
    widened[i * 4 + 3] = 255;
  }
  return widened;
}

}  // namespace

TextureMTL::TextureMTL(const std::shared_ptr<mtl::Device>& device, const TextureDescriptor& descriptor)
    : Texture2DBackend(descriptor), _storage(device) {
  updateTextureDescriptor(descriptor);
}

TextureMTL::~TextureMTL() = default;

void TextureMTL::updateTextureDescriptor(const TextureDescriptor& descriptor) {
  TextureBackend::updateTextureDescriptor(descriptor);
  createTexture(descriptor);
  updateSamplerDescriptor(descriptor.samplerDescriptor);
  // Has to precede the row size below, and later uploads and reads use it too: an RGB888 texture
  // 100 pixels wide has rows of 400 bytes, not 300.
  if (_textureFormat == PixelFormat::RGB888) {
    _bitsPerElement = 32;
  }
  _bytesPerRow = _bitsPerElement * _width / 8;
}

void TextureMTL::createTexture(const TextureDescriptor& descriptor) {
  const mtl::PixelFormat format = Utils::toMetalPixelFormat(descriptor.textureFormat);
  if (format == mtl::PixelFormat::Invalid) {
    return;
  }
  // The whole mipmap chain, so mipmaps can be made or uploaded later.
  const bool renderTarget = descriptor.textureUsage == TextureUsage::RENDER_TARGET;
  _storage.replaceTexture(
      mtl::TextureDescriptor::texture2DDescriptor(format, descriptor.width, descriptor.height, true),
      renderTarget, renderTarget && descriptor.textureFormat == PixelFormat::D24S8);
  noteTextureChanged();
}

bool TextureMTL::offersDrawableOrderCopy() const {
  return _storage.offersDrawableOrderCopy(_textureFormat, _textureUsage);
}

void TextureMTL::updateSamplerDescriptor(const SamplerDescriptor& sampler) {
  _storage.updateSampler(sampler);
  // Another filter or wrap draws other pixels from the same bytes.
  noteTextureChanged();
}

void TextureMTL::updateData(uint8_t* data, std::size_t width, std::size_t height, std::size_t level) {
  updateSubData(0, 0, width, height, level, data);
}

void TextureMTL::updateCompressedData(uint8_t* data, std::size_t width, std::size_t height,
                                      std::size_t /*dataLen*/, std::size_t level) {
  // The row length is computed from format and width, not taken from dataLen, so data must cover
  // the full width and height in whole blocks.
  updateSubData(0, 0, width, height, level, data);
}

void TextureMTL::updateCompressedSubData(std::size_t xoffset, std::size_t yoffset, std::size_t width,
                                         std::size_t height, std::size_t /*dataLen*/, std::size_t level,
                                         uint8_t* data) {
  updateSubData(xoffset, yoffset, width, height, level, data);
}

std::size_t TextureMTL::getUploadBytesPerRow(PixelFormat format, std::size_t width, uint8_t bitsPerElement) {
  switch (format) {
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
    case PixelFormat::ETC:
      return 0;
    case PixelFormat::S3TC_DXT1:
      // A partly covered block still takes a full block of data, hence the rounding up: a width of
      // 10 needs (10 + 3) / 4 = 3 blocks, which is 24 bytes here and 48 for the 16-byte blocks of
      // DXT3 and DXT5.
      return 8 * ((width + 3) / 4);
    case PixelFormat::S3TC_DXT3:
    case PixelFormat::S3TC_DXT5:
      return 16 * ((width + 3) / 4);
    default:
      // For RGB888 the caller must pass 32 bits, the widened size, or the rows would be read at
      // the wrong stride.
      return width * bitsPerElement / 8;
  }
}

void TextureMTL::updateSubData(std::size_t xoffset, std::size_t yoffset, std::size_t width,
                               std::size_t height, std::size_t level, uint8_t* data) {
  const auto& texture = _storage.getTexture();
  // A region that crosses the right or bottom edge is dropped whole, not clipped: on a texture 256
  // wide, offset 200 with width 64 reaches 264 and nothing is uploaded.
  if (!texture || texture->width() < xoffset + width || texture->height() < yoffset + height) {
    return;
  }
  unsigned char* widened = nullptr;
  const uint8_t* upload = data;
  if (_textureFormat == PixelFormat::RGB888 && data) {
    widened = widenRgbToRgba(data, width, height);
    // Without the widened copy there is nothing in a layout Metal accepts, so the old pixels stay
    // and no change is noted.
    if (!widened) {
      return;
    }
    upload = widened;
  }
  texture->replaceRegion(mtl::regionMake2D(xoffset, yoffset, width, height), level, upload,
                         getUploadBytesPerRow(_textureFormat, width, _bitsPerElement));
  // Released only after replaceRegion has read it. For formats that need no widening the pointer
  // is null and free does nothing.
  std::free(widened);
  _storage.forgetDrawableOrderCopy();
  noteTextureChanged();
  // Uploading any level above 0 by hand counts as having mipmaps, and generateMipmaps passes this
  // flag on to the storage.
  if (level != 0 && !_hasMipmaps) {
    _hasMipmaps = true;
  }
}

void TextureMTL::generateMipmaps() {
  _hasMipmaps = _storage.generateMipmaps(_textureFormat, _textureUsage, _hasMipmaps);
  noteTextureChanged();
}

void TextureMTL::getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height, bool flipImage,
                          ReadPixelsCallback callback) {
  // For RGB888 the element size passed on is the widened 32 bits, matching the texture's contents
  // rather than the three-byte format of the upload.
  _storage.getBytes(x, y, width, height, flipImage, _bitsPerElement, std::move(callback));
}

}  // namespace engine::backend
