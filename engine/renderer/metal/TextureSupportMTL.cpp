/*
 * Decides by format and usage whether a texture may get mipmaps, and reads texture rows back,
 * reversing them on the CPU when the caller wants the bottom row first.
 */
#include "engine/renderer/metal/TextureSupportMTL.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/renderer/metal/Utils.h"

namespace engine::backend {

// Lists the same formats as canHaveMipmaps in TextureStorageMTL.cpp; a format added to one has to
// be added to the other for them to agree.
bool canGenerateMipmaps(PixelFormat format, TextureUsage usage) {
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

void readTextureRows(const std::shared_ptr<mtl::Texture>& texture, std::size_t x, std::size_t y,
                     std::size_t width, std::size_t height, bool flipImage, uint8_t bitsPerElement,
                     TextureBackend::ReadPixelsCallback callback) {
  Utils::readTextureBytes(
      x, y, width, height, texture,
      [flipImage, bitsPerElement, callback = std::move(callback)](
          const unsigned char* bytes, std::size_t deliveredWidth, std::size_t deliveredHeight) {
        if (flipImage || !bytes) {
          callback(bytes, deliveredWidth, deliveredHeight);
          return;
        }
        // bitsPerElement has to match the pixels delivered, not the source image: at 32 bits and a
        // width of 10, a row is 32 * 10 / 8 = 40 bytes.
        const std::size_t rowBytes = bitsPerElement * deliveredWidth / 8;
        auto* flipped = static_cast<unsigned char*>(std::malloc(rowBytes * deliveredHeight));
        if (!flipped) {
          callback(nullptr, deliveredWidth, deliveredHeight);
          return;
        }
        for (std::size_t row = 0; row < deliveredHeight; ++row) {
          std::memcpy(flipped + row * rowBytes, bytes + (deliveredHeight - 1 - row) * rowBytes, rowBytes);
        }
        // The buffer is freed right after this call, so callback has to copy whatever it wants to
        // keep.
        callback(flipped, deliveredWidth, deliveredHeight);
        std::free(flipped);
      });
}

}  // namespace engine::backend
