/*
 * Plain values that describe a texture: its kind, pixel format, usage, size and sampling.
 */
#pragma once

#include <cstdint>

#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

struct SamplerDescriptor {
  SamplerFilter magFilter = SamplerFilter::LINEAR;
  SamplerFilter minFilter = SamplerFilter::LINEAR;
  SamplerAddressMode sAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
  SamplerAddressMode tAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
};

struct TextureDescriptor {
  TextureType textureType = TextureType::TEXTURE_2D;
  PixelFormat textureFormat = PixelFormat::RGBA8888;
  TextureUsage textureUsage = TextureUsage::READ;
  // All three sizes start at 0, so whoever fills in a descriptor must set them for the texture to
  // have any texels.
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
  SamplerDescriptor samplerDescriptor;
};

}  // namespace engine::backend
