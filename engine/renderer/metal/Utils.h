// Functions the Metal backend's classes share: how backend pixel formats become
// Metal ones, the depth-stencil texture that render passes fall back on, and
// reading texture bytes back from the GPU.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/renderer/backend/PixelFormat.h"
#include "platform/gpu/Types.h"

namespace mtl {
class Texture;
}

namespace engine::backend {

class Utils {
 public:
  using ReadPixelsCallback =
      std::function<void(const unsigned char* bytes, std::size_t width, std::size_t height)>;

  // Invalid (0) for a format no Metal texture can hold.
  static mtl::PixelFormat toMetalPixelFormat(PixelFormat pixelFormat);
  // Packed 24/8 depth-stencil when the configuration says the device offers
  // it, else 32-bit float depth with 8-bit stencil.
  static mtl::PixelFormat getDefaultDepthStencilFormat();

  // The depth and stencil attachment of passes that test depth or stencil
  // without a texture of their own; drawable-sized, made on first use.
  static const std::shared_ptr<mtl::Texture>& defaultDepthStencilTexture();
  // The window calls this with its framebuffer size in pixels after a resize.
  static void resizeDefaultDepthStencilTexture(std::size_t width, std::size_t height);
  static void releaseDefaultDepthStencilTexture();

  // Copies the whole texture on the GPU and hands the rectangle of the copy to
  // callback when the copy is complete: R, G, B, A bytes for colour textures
  // (BGRA is swapped), top row first, valid during the call only; null bytes
  // when no memory could be had for them.
  static void readTextureBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                               const std::shared_ptr<mtl::Texture>& texture, ReadPixelsCallback callback);
  // Queues the mipmap levels' generation from level 0; does not wait for it.
  static void generateMipmaps(const std::shared_ptr<mtl::Texture>& texture);
};

}  // namespace engine::backend
