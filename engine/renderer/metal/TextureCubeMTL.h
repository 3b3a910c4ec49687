// A cube texture on the Metal layer: six square faces uploaded whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/TextureCubemapBackend.h"
#include "engine/renderer/metal/TextureStorageMTL.h"
#include "platform/gpu/Types.h"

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

  const std::shared_ptr<mtl::Texture>& getMTLTexture() const { return _storage.getTexture(); }
  const std::shared_ptr<mtl::SamplerState>& getMTLSamplerState() const { return _storage.getSamplerState(); }
  const TextureStorageMTL& getStorage() const { return _storage; }

 private:
  void createTexture(const TextureDescriptor& descriptor);

  TextureStorageMTL _storage;
  mtl::Region _region;
  std::size_t _bytesPerImage = 0;
  std::size_t _bytesPerRow = 0;
};

}  // namespace engine::backend
