/*
 * Creates and replaces one Metal texture with its sampler, and derives mipmap levels and a copy
 * with red and blue exchanged from that texture. replaceTexture has to come first, since mipmaps,
 * copy and readback all work on the texture it sets. The copy is cached until replaceTexture or
 * forgetDrawableOrderCopy drops it, so code that writes new pixels must drop it as well. Readback
 * goes through Utils::readTextureBytes, which hands over the bytes in a callback once the GPU is
 * done.
 */
#include "engine/renderer/metal/TextureStorageMTL.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// A null device counts as not rasterising in software. llvmpipe is Mesa's rasteriser that runs on
// the CPU.
TextureStorageMTL::TextureStorageMTL(const std::shared_ptr<mtl::Device>& device)
    : _device(device), _softwareRasteriser(device && device->name().find("llvmpipe") != std::string::npos) {}

// These conditions are what getDrawableOrderCopy relies on: it assumes four bytes per texel and
// copies the first level only, without checking either. Ask here before calling it.
bool TextureStorageMTL::offersDrawableOrderCopy(PixelFormat format, TextureUsage usage) const {
  return _softwareRasteriser && _texture && format == PixelFormat::RGBA8888 &&
         usage != TextureUsage::RENDER_TARGET &&
         _samplerSettings.getMinFilter() == mtl::SamplerMinMagFilter::Nearest &&
         _samplerSettings.getMagFilter() == mtl::SamplerMinMagFilter::Nearest &&
         _samplerSettings.getMipFilter() == mtl::SamplerMipFilter::NotMipmapped;
}

const std::shared_ptr<mtl::Texture>& TextureStorageMTL::getDrawableOrderCopy() const {
  // A copy that could not be made stays null, so the next call tries again.
  if (_drawableOrderCopy || !_texture || !_device) return _drawableOrderCopy;
  const std::size_t width = _texture->width();
  const std::size_t height = _texture->height();
  std::vector<uint8_t> bytes(width * height * 4);
  const mtl::Region whole = mtl::regionMake2D(0, 0, width, height);
  _texture->getBytes(bytes.data(), width * 4, whole, 0);
  // Exchanges the first and third byte of each texel: 10, 20, 30, 40 becomes 30, 20, 10, 40, the
  // order BGRA8Unorm stores.
  for (std::size_t i = 0; i < bytes.size(); i += 4) std::swap(bytes[i], bytes[i + 2]);
  _drawableOrderCopy = _device->newTexture(
      mtl::TextureDescriptor::texture2DDescriptor(mtl::PixelFormat::BGRA8Unorm, width, height, false));
  if (_drawableOrderCopy) _drawableOrderCopy->replaceRegion(whole, 0, bytes.data(), width * 4);
  return _drawableOrderCopy;
}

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
  // The copy holds the old texture's pixels, so it has to go together with it.
  _drawableOrderCopy.reset();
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
        // The rows come in top first, which is what flipImage asks for, so they pass through
        // without a second buffer, as does the null of a failed read.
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
          // With three rows, output row 0 takes input row 2, row 1 stays and row 2 takes input row
          // 0.
          std::memcpy(flipped + row * rowBytes, bytes + (deliveredHeight - 1 - row) * rowBytes, rowBytes);
        }
        callback(flipped, deliveredWidth, deliveredHeight);
        std::free(flipped);
      });
}

}  // namespace engine::backend
