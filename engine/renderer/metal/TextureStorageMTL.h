// The GPU side of a Metal backend texture, 2D or cube alike: the texture, its
// sampler with the settings it was built from, mipmap generation and reading
// the bytes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/TextureBackend.h"
#include "engine/renderer/metal/SamplerSettingsMTL.h"

namespace mtl {
class Device;
class SamplerState;
class Texture;
struct TextureDescriptor;
}  // namespace mtl

namespace engine::backend {

class TextureStorageMTL {
 public:
  explicit TextureStorageMTL(const std::shared_ptr<mtl::Device>& device);

  // Replaces the texture by a new one. Render targets are also sampled;
  // privateStorage keeps one out of the CPU's reach.
  void replaceTexture(mtl::TextureDescriptor descriptor, bool renderTarget, bool privateStorage);
  void updateSampler(const SamplerDescriptor& descriptor);
  // Queues the mipmap levels' generation unless they were made before or the
  // texture cannot have them (render targets, formats other than the
  // uncompressed colour ones). Answers whether the texture has mipmaps now.
  bool generateMipmaps(PixelFormat format, TextureUsage usage, bool hasMipmaps) const;
  // Reads a rectangle of slice 0 back. With flipImage the rows arrive as the
  // GPU stores them, top row first; without it the bottom row comes first.
  void getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height, bool flipImage,
                uint8_t bitsPerElement, TextureBackend::ReadPixelsCallback callback) const;

  // Whether a copy in the drawables' byte order draws faster than the texture
  // itself: only on a software rasteriser, and only for an image (not a render
  // target) of eight-bit R, G, B, A texels sampled nearest at one level.
  bool offersDrawableOrderCopy(PixelFormat format, TextureUsage usage) const;
  // That copy of the first level, made at the first ask and kept until
  // forgotten; null where the texture cannot be read back or copied.
  const std::shared_ptr<mtl::Texture>& getDrawableOrderCopy() const;
  // The texture's pixels changed: a later ask makes the copy anew.
  void forgetDrawableOrderCopy() { _drawableOrderCopy.reset(); }

  // Null while the pixel format has no Metal form.
  const std::shared_ptr<mtl::Texture>& getTexture() const { return _texture; }
  const std::shared_ptr<mtl::SamplerState>& getSamplerState() const { return _samplerState; }
  const SamplerSettingsMTL& getSamplerSettings() const { return _samplerSettings; }

 private:
  SamplerSettingsMTL _samplerSettings;
  std::shared_ptr<mtl::Device> _device;
  std::shared_ptr<mtl::Texture> _texture;
  std::shared_ptr<mtl::SamplerState> _samplerState;
  mutable std::shared_ptr<mtl::Texture> _drawableOrderCopy;
  // Whether the device rasterises in software; known at construction.
  bool _softwareRasteriser = false;
};

}  // namespace engine::backend
