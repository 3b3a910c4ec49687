/*
 * Keeps a cube texture and its sampler in a storage object and uploads the faces one at a time. A
 * descriptor update recreates the texture, rebuilds the sampler and then computes the row size,
 * image size and region that each face upload reuses. Changes to pixels or sampler are reported
 * through noteTextureChanged.
 */
#include "engine/renderer/metal/TextureCubeMTL.h"

#include "engine/renderer/backend/ContentGeneration.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

namespace engine::backend {

TextureCubeMTL::TextureCubeMTL(const std::shared_ptr<mtl::Device>& device,
                               const TextureDescriptor& descriptor)
    : TextureCubemapBackend(descriptor), _storage(device) {
  // During construction this virtual call runs this class's version, so creation and later updates
  // share one path.
  updateTextureDescriptor(descriptor);
}

TextureCubeMTL::~TextureCubeMTL() = default;

void TextureCubeMTL::updateTextureDescriptor(const TextureDescriptor& descriptor) {
  TextureBackend::updateTextureDescriptor(descriptor);
  createTexture(descriptor);
  updateSamplerDescriptor(descriptor.samplerDescriptor);
  // RGB888 is held as four bytes per pixel, so the width must be corrected before the sizes are
  // derived from it. A face 64 pixels wide then has rows of 64 * 32 / 8 = 256 bytes and an image
  // of 256 * 64 = 16384; width stands in for height because faces are square.
  if (_textureFormat == PixelFormat::RGB888) {
    _bitsPerElement = 32;
  }
  _bytesPerRow = _bitsPerElement * _width / 8;
  _bytesPerImage = _bytesPerRow * _width;
  _region = mtl::regionMake2D(0, 0, _width, _height);
}

void TextureCubeMTL::createTexture(const TextureDescriptor& descriptor) {
  const mtl::PixelFormat format = Utils::toMetalPixelFormat(descriptor.textureFormat);
  if (format == mtl::PixelFormat::Invalid) {
    return;
  }
  const bool renderTarget = descriptor.textureUsage == TextureUsage::RENDER_TARGET;
  _storage.replaceTexture(mtl::TextureDescriptor::textureCubeDescriptor(format, descriptor.width, true),
                          renderTarget, renderTarget);
  noteTextureChanged();
}

void TextureCubeMTL::updateSamplerDescriptor(const SamplerDescriptor& sampler) {
  _storage.updateSampler(sampler);
  // Another filter or wrap draws other pixels from the same bytes.
  noteTextureChanged();
}

void TextureCubeMTL::updateFaceData(TextureCubeFace side, void* data) {
  if (const auto& texture = _storage.getTexture()) {
    // Replaces the whole of level 0 in one slice, so data must hold _bytesPerImage bytes. The enum
    // value is the slice number, so TextureCubeFace has to follow Metal's face order: +X, -X, +Y,
    // -Y, +Z, -Z.
    texture->replaceRegion(_region, 0, static_cast<std::size_t>(side), data, _bytesPerRow, _bytesPerImage);
    noteTextureChanged();
  }
}

void TextureCubeMTL::generateMipmaps() {
  _hasMipmaps = _storage.generateMipmaps(_textureFormat, _textureUsage, _hasMipmaps);
  noteTextureChanged();
}

void TextureCubeMTL::getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                              bool flipImage, ReadPixelsCallback callback) {
  _storage.getBytes(x, y, width, height, flipImage, _bitsPerElement, std::move(callback));
}

}  // namespace engine::backend
