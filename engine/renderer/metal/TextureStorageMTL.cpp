#include "engine/renderer/metal/TextureStorageMTL.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

namespace engine::backend {

namespace {

bool canHaveMipmaps(PixelFormat format, TextureUsage usage) {
  if (usage == TextureUsage::RENDER_TARGET) {
    return false;
  }
  switch (format) {
    case PixelFormat::RGBA8888:
    case PixelFormat::RGB888:
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::MTL_RGB565:
    case PixelFormat::MTL_BGR5A1:
    case PixelFormat::MTL_ABGR4:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TextureStorageMTL::replaceTexture(mtl::TextureDescriptor descriptor, bool renderTarget,
                                       bool privateStorage) {
  if (!_device) {
    return;
  }
  if (renderTarget) {
    descriptor.usage = mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget;
  }
  if (privateStorage) {
    descriptor.resourceOptions = mtl::ResourceStorageModePrivate;
  }
  _texture.reset();
  _texture = _device->newTexture(descriptor);
}

void TextureStorageMTL::updateSampler(const SamplerDescriptor& descriptor) {
  _samplerState.reset();
  _samplerState = _samplerSettings.createSampler(_device, descriptor);
}

bool TextureStorageMTL::generateMipmaps(PixelFormat format, TextureUsage usage, bool hasMipmaps) const {
  if (!canHaveMipmaps(format, usage) || hasMipmaps) {
    return hasMipmaps;
  }
  Utils::generateMipmaps(_texture);
  return true;
}

void TextureStorageMTL::getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                                 bool flipImage, uint8_t bitsPerElement,
                                 TextureBackend::ReadPixelsCallback callback) const {
  Utils::readTextureBytes(
      x, y, width, height, _texture,
      [flipImage, bitsPerElement, callback = std::move(callback)](
          const unsigned char* bytes, std::size_t deliveredWidth, std::size_t deliveredHeight) {
        if (flipImage || !bytes) {
          callback(bytes, deliveredWidth, deliveredHeight);
          return;
        }
        const std::size_t rowBytes = bitsPerElement * deliveredWidth / 8;
        auto* flipped = static_cast<unsigned char*>(std::malloc(rowBytes * deliveredHeight));
        if (!flipped) {
          callback(nullptr, deliveredWidth, deliveredHeight);
          return;
        }
        for (std::size_t row = 0; row < deliveredHeight; ++row) {
          std::memcpy(flipped + row * rowBytes, bytes + (deliveredHeight - 1 - row) * rowBytes, rowBytes);
        }
        callback(flipped, deliveredWidth, deliveredHeight);
        std::free(flipped);
      });
}

}  // namespace engine::backend
