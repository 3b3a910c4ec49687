// What the Metal 2D and cube textures do alike: deciding on mipmaps and reading
// their bytes back in the row order the caller asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/TextureBackend.h"

namespace mtl {
class Texture;
}

namespace engine::backend {

// Whether mipmaps can be made for a texture of this format and usage: render
// targets never get them, and only the uncompressed colour formats do.
bool canGenerateMipmaps(PixelFormat format, TextureUsage usage);

// Reads a rectangle of texture back. With flipImage the rows arrive as the GPU
// stores them, top row first; without it the bottom row comes first.
void readTextureRows(const std::shared_ptr<mtl::Texture>& texture, std::size_t x, std::size_t y,
                     std::size_t width, std::size_t height, bool flipImage, uint8_t bitsPerElement,
                     TextureBackend::ReadPixelsCallback callback);

}  // namespace engine::backend
