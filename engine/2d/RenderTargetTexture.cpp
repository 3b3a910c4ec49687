/*
 * Describes a 2D render-target texture to the device and wraps the backend texture it gets in a
 * Texture2D that the caller owns.
 */
#include "engine/2d/RenderTargetTexture.h"

#include <new>

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/TextureBackend.h"
#include "engine/renderer/backend/TextureDescriptor.h"

namespace engine {

Texture2D* newRenderTargetTexture(backend::PixelFormat format, int width, int height, bool premultiplied) {
  backend::TextureDescriptor descriptor;
  descriptor.textureType = backend::TextureType::TEXTURE_2D;
  descriptor.textureFormat = format;
  descriptor.textureUsage = backend::TextureUsage::RENDER_TARGET;
  descriptor.width = static_cast<uint32_t>(width);
  descriptor.height = static_cast<uint32_t>(height);
  descriptor.depth = 0;
  descriptor.samplerDescriptor = {backend::SamplerFilter::LINEAR, backend::SamplerFilter::LINEAR,
                                  backend::SamplerAddressMode::CLAMP_TO_EDGE,
                                  backend::SamplerAddressMode::CLAMP_TO_EDGE};
  auto* device = backend::Device::getInstance();
  backend::TextureBackend* backendTexture = device != nullptr ? device->newTexture(descriptor) : nullptr;
  // Nothing has been allocated at this point, so there is nothing to give back.
  if (backendTexture == nullptr) return nullptr;
  auto* texture = new (std::nothrow) Texture2D();
  if (texture != nullptr) texture->initWithBackendTexture(backendTexture, premultiplied);
  // Runs whether or not the wrapper could be allocated, so a failure leaves no backend texture
  // behind. On success it relies on initWithBackendTexture having taken a reference of its own.
  backendTexture->release();
  return texture;
}

}  // namespace engine
