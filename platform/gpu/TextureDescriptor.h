// What a new texture looks like, as Metal's texture descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gpu/Types.h"

namespace mtl {

struct TextureDescriptor {
  TextureType textureType = TextureType::Type2D;
  PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
  size_t width = 1;
  size_t height = 1;
  size_t mipmapLevelCount = 1;
  uint32_t usage = TextureUsageShaderRead;
  uint32_t resourceOptions = 0;  // storage mode only; every texture lives on the GPU here

  // Mipmapped descriptors ask for the full chain down to 1 x 1.
  static TextureDescriptor texture2DDescriptor(PixelFormat format, size_t width, size_t height,
                                               bool mipmapped);
  static TextureDescriptor textureCubeDescriptor(PixelFormat format, size_t size, bool mipmapped);
};

}  // namespace mtl
