// A 2D texture on the Metal layer with its sampler.
//
// Pixel data arrives in the engine's formats: three-byte RGB rows are widened to
// four bytes on upload, compressed formats are uploaded by rows of 4 x 4 blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/Texture2DBackend.h"
#include "engine/renderer/metal/TextureStorageMTL.h"

namespace engine::backend {

class TextureMTL : public Texture2DBackend {
 public:
  TextureMTL(const std::shared_ptr<mtl::Device>& device, const TextureDescriptor& descriptor);
  ~TextureMTL() override;
  TextureMTL(const TextureMTL&) = delete;
  TextureMTL& operator=(const TextureMTL&) = delete;

  void updateSamplerDescriptor(const SamplerDescriptor& sampler) override;
  void getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height, bool flipImage,
                ReadPixelsCallback callback) override;
  void generateMipmaps() override;
  void updateTextureDescriptor(const TextureDescriptor& descriptor) override;
  bool offersDrawableOrderCopy() const override;

  void updateData(uint8_t* data, std::size_t width, std::size_t height, std::size_t level) override;
  void updateCompressedData(uint8_t* data, std::size_t width, std::size_t height, std::size_t dataLen,
                            std::size_t level) override;
  void updateSubData(std::size_t xoffset, std::size_t yoffset, std::size_t width, std::size_t height,
                     std::size_t level, uint8_t* data) override;
  void updateCompressedSubData(std::size_t xoffset, std::size_t yoffset, std::size_t width,
                               std::size_t height, std::size_t dataLen, std::size_t level,
                               uint8_t* data) override;

  // Null when the pixel format has no Metal form.
  const std::shared_ptr<mtl::Texture>& getMTLTexture() const { return _storage.getTexture(); }
  const std::shared_ptr<mtl::SamplerState>& getMTLSamplerState() const { return _storage.getSamplerState(); }
  const TextureStorageMTL& getStorage() const { return _storage; }
  uint32_t getBytesPerRow() const { return _bytesPerRow; }

  // Bytes of one uploaded row (of pixels, or of 4 x 4 blocks for S3TC) of an
  // upload width pixels wide; 0 for the formats Metal takes without a row length.
  static std::size_t getUploadBytesPerRow(PixelFormat format, std::size_t width, uint8_t bitsPerElement);

 private:
  void createTexture(const TextureDescriptor& descriptor);

  TextureStorageMTL _storage;
  uint32_t _bytesPerRow = 0;
};

}  // namespace engine::backend
