/*
 * Upload interface for 2D textures, taking a whole mipmap level or a rectangle of one, in plain or
 * compressed form.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/renderer/backend/TextureBackend.h"

namespace engine::backend {

class Texture2DBackend : public TextureBackend {
 public:
  // Implementations call noteTextureChanged after the upload so that the content version moves on.
  virtual void updateData(uint8_t* data, std::size_t width, std::size_t height, std::size_t level) = 0;
  virtual void updateCompressedData(uint8_t* data, std::size_t width, std::size_t height, std::size_t dataLen,
                                    std::size_t level) = 0;
  virtual void updateSubData(std::size_t xoffset, std::size_t yoffset, std::size_t width, std::size_t height,
                             std::size_t level, uint8_t* data) = 0;
  // Here dataLen comes before level and data is last, unlike updateCompressedData. Swapped sizes
  // would still compile.
  virtual void updateCompressedSubData(std::size_t xoffset, std::size_t yoffset, std::size_t width,
                                       std::size_t height, std::size_t dataLen, std::size_t level,
                                       uint8_t* data) = 0;

 protected:
  explicit Texture2DBackend(const TextureDescriptor& descriptor) : TextureBackend(descriptor) {}
};

}  // namespace engine::backend
