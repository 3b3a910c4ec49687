#include "engine/renderer/metal/TextureCubeMTL.h"

#include "engine/renderer/metal/TextureSupportMTL.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

namespace engine::backend {

TextureCubeMTL::TextureCubeMTL(const std::shared_ptr<mtl::Device>& device,
                               const TextureDescriptor& descriptor)
    : TextureCubemapBackend(descriptor), _mtlDevice(device) {
  updateTextureDescriptor(descriptor);
}

TextureCubeMTL::~TextureCubeMTL() = default;

void TextureCubeMTL::updateTextureDescriptor(const TextureDescriptor& descriptor) {
  TextureBackend::updateTextureDescriptor(descriptor);
  createTexture(descriptor);
  updateSamplerDescriptor(descriptor.samplerDescriptor);
  if (_textureFormat == PixelFormat::RGB888) {
    _bitsPerElement = 32;
  }
  _bytesPerRow = _bitsPerElement * _width / 8;
  _bytesPerImage = _bytesPerRow * _width;
  _region = mtl::regionMake2D(0, 0, _width, _height);
}

void TextureCubeMTL::createTexture(const TextureDescriptor& descriptor) {
  const mtl::PixelFormat format = Utils::toMetalPixelFormat(descriptor.textureFormat);
  if (format == mtl::PixelFormat::Invalid || !_mtlDevice) {
    return;
  }
  auto metal = mtl::TextureDescriptor::textureCubeDescriptor(format, descriptor.width, true);
  if (descriptor.textureUsage == TextureUsage::RENDER_TARGET) {
    metal.resourceOptions = mtl::ResourceStorageModePrivate;
    metal.usage = mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget;
  }
  _mtlTexture.reset();
  _mtlTexture = _mtlDevice->newTexture(metal);
}

void TextureCubeMTL::updateSamplerDescriptor(const SamplerDescriptor& sampler) {
  _mtlSamplerState.reset();
  _mtlSamplerState = _samplerSettings.createSampler(_mtlDevice, sampler);
}

void TextureCubeMTL::updateFaceData(TextureCubeFace side, void* data) {
  if (!_mtlTexture) {
    return;
  }
  _mtlTexture->replaceRegion(_region, 0, static_cast<std::size_t>(side), data, _bytesPerRow, _bytesPerImage);
}

void TextureCubeMTL::generateMipmaps() {
  if (!canGenerateMipmaps(_textureFormat, _textureUsage) || _hasMipmaps) {
    return;
  }
  _hasMipmaps = true;
  Utils::generateMipmaps(_mtlTexture);
}

void TextureCubeMTL::getBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                              bool flipImage, ReadPixelsCallback callback) {
  readTextureRows(_mtlTexture, x, y, width, height, flipImage, _bitsPerElement, std::move(callback));
}

}  // namespace engine::backend
