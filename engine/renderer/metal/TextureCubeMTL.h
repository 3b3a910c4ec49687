// A cube texture on the Metal layer: six square faces uploaded whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/TextureCubemapBackend.h"
#include "engine/renderer/metal/SamplerSettingsMTL.h"
#include "platform/gpu/Types.h"

namespace mtl {
class Device;
class SamplerState;
class Texture;
}  // namespace mtl

namespace engine::backend {

class TextureCubeMTL : public TextureCubemapBackend {
 public:
  TextureCubeMTL(const std::shared_ptr<mtl::Device>& device, const TextureDescriptor& descriptor);
  ~TextureCubeMTL() override;
  TextureCubeMTL(const TextureCubeMTL&) = delete;
  TextureCubeMTL& operator=(const TextureCubeMTL&) = delete;

  void updateSamplerDescriptor(const SamplerDescriptor& sampler) override;
  // Reads slice 0.
  void getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height, bool flipImage,
                ReadPixelsCallback callback) override;
  void generateMipmaps() override;
  void updateTextureDescriptor(const TextureDescriptor& descriptor) override;
  // The data must already be four bytes per pixel for the 8-bit colour formats.
  void updateFaceData(TextureCubeFace side, void* data) override;

  const std::shared_ptr<mtl::Texture>& getMTLTexture() const { return _mtlTexture; }
  const std::shared_ptr<mtl::SamplerState>& getMTLSamplerState() const { return _mtlSamplerState; }

 private:
  void createTexture(const TextureDescriptor& descriptor);

  SamplerSettingsMTL _samplerSettings;
  std::shared_ptr<mtl::Device> _mtlDevice;
  std::shared_ptr<mtl::Texture> _mtlTexture;
  std::shared_ptr<mtl::SamplerState> _mtlSamplerState;
  mtl::Region _region;
  std::size_t _bytesPerImage = 0;
  std::size_t _bytesPerRow = 0;
};

}  // namespace engine::backend
