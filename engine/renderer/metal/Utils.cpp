/*
 * Serves the Metal backend with format mapping, a shared depth-stencil texture, texture readback
 * and mipmap generation. The depth-stencil texture is a file-wide cache: it is made on first
 * request from the layer's drawable size, and a resize or release only empties it. Readback and
 * mipmaps each record a blit into a command buffer of their own from the device's queue and return
 * without waiting. Readback results therefore arrive in a completion handler, which owns both the
 * texture copy and the callback.
 */
#include "engine/renderer/metal/Utils.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/base/Configuration.h"
#include "engine/renderer/metal/DeviceMTL.h"
#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Layer.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

namespace engine::backend {

namespace {

// Null until first asked for, and again after a resize or release.
std::shared_ptr<mtl::Texture> gDefaultDepthStencilTexture;

// Null when there is no device instance or it is not a DeviceMTL, so callers check the result.
DeviceMTL* metalDevice() { return dynamic_cast<DeviceMTL*>(Device::getInstance()); }

std::shared_ptr<mtl::CommandQueue> metalQueue() {
  auto* device = metalDevice();
  return device ? device->getMTLCommandQueue() : nullptr;
}

// Leaves the cache null when the layer or its device is missing; the next request then tries
// again.
void makeDefaultDepthStencilTexture() {
  mtl::Layer* layer = DeviceMTL::getMetalLayer();
  if (!layer || !layer->device()) {
    return;
  }
  const auto size = layer->drawableSize();
  auto descriptor = mtl::TextureDescriptor::texture2DDescriptor(Utils::getDefaultDepthStencilFormat(),
                                                                static_cast<std::size_t>(size.width),
                                                                static_cast<std::size_t>(size.height), false);
  // Private storage is enough because only the GPU touches this texture, as a render target.
  descriptor.resourceOptions = mtl::ResourceStorageModePrivate;
  descriptor.usage = mtl::TextureUsageRenderTarget;
  gDefaultDepthStencilTexture = layer->device()->newTexture(descriptor);
}

// Bits of one pixel as read back; 0 for formats that cannot be read.
unsigned bitsPerPixelOf(mtl::PixelFormat format) {
  switch (format) {
    case mtl::PixelFormat::A8Unorm:
    case mtl::PixelFormat::R8Unorm:
      return 8;
    case mtl::PixelFormat::RGBA8Unorm:
    case mtl::PixelFormat::BGRA8Unorm:
    case mtl::PixelFormat::Depth32Float:
    case mtl::PixelFormat::Depth24Unorm_Stencil8:
      return 32;
    case mtl::PixelFormat::Depth32Float_Stencil8:
      return 64;
    default:
      return 0;
  }
}

}  // namespace

// The mapping has to agree with the bytes uploaded: RGB888 shares RGBA8Unorm with RGBA8888, so its
// data needs a fourth byte per pixel. D24S8 has no fixed answer, as it follows the configuration.
mtl::PixelFormat Utils::toMetalPixelFormat(PixelFormat pixelFormat) {
  switch (pixelFormat) {
    case PixelFormat::AUTO:
    case PixelFormat::BGRA8888:
      return mtl::PixelFormat::BGRA8Unorm;
    case PixelFormat::RGBA8888:
    case PixelFormat::RGB888:
      // Three-byte rows are widened to four on upload.
      return mtl::PixelFormat::RGBA8Unorm;
    case PixelFormat::A8:
      return mtl::PixelFormat::A8Unorm;
    case PixelFormat::S3TC_DXT1:
      return mtl::PixelFormat::BC1_RGBA;
    case PixelFormat::S3TC_DXT3:
      return mtl::PixelFormat::BC2_RGBA;
    case PixelFormat::S3TC_DXT5:
      return mtl::PixelFormat::BC3_RGBA;
    case PixelFormat::D24S8:
      return getDefaultDepthStencilFormat();
    default:
      return mtl::PixelFormat::Invalid;
  }
}

mtl::PixelFormat Utils::getDefaultDepthStencilFormat() {
  // The configuration copies the device's packed depth-stencil flag when a view
  // is attached; before that the flag is unset.
  const Configuration* configuration = Configuration::getInstance();
  const bool packed = configuration && configuration->supportsOESPackedDepthStencil();
  return packed ? mtl::PixelFormat::Depth24Unorm_Stencil8 : mtl::PixelFormat::Depth32Float_Stencil8;
}

const std::shared_ptr<mtl::Texture>& Utils::defaultDepthStencilTexture() {
  if (!gDefaultDepthStencilTexture) {
    makeDefaultDepthStencilTexture();
  }
  return gDefaultDepthStencilTexture;
}

// The new drawable size is what makeDefaultDepthStencilTexture reads later, which keeps the
// attachment the size of the drawable.
void Utils::resizeDefaultDepthStencilTexture(std::size_t width, std::size_t height) {
  if (mtl::Layer* layer = DeviceMTL::getMetalLayer()) {
    layer->setDrawableSize(static_cast<double>(width), static_cast<double>(height));
  }
  // Made again at the next pass that needs it.
  gDefaultDepthStencilTexture.reset();
}

void Utils::releaseDefaultDepthStencilTexture() { gDefaultDepthStencilTexture.reset(); }

void Utils::readTextureBytes(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                             const std::shared_ptr<mtl::Texture>& texture, ReadPixelsCallback callback) {
  auto queue = metalQueue();
  auto* device = metalDevice();
  // In these cases callback is never called, so a caller must not wait for it unconditionally.
  if (!queue || !texture || !device || !device->getMTLDevice()) {
    return;
  }
  // The copy is what the completion handler reads, so the source may be drawn
  // into again as soon as this returns.
  auto descriptor = mtl::TextureDescriptor::texture2DDescriptor(texture->pixelFormat(), texture->width(),
                                                                texture->height(), false);
  std::shared_ptr<mtl::Texture> copy = device->getMTLDevice()->newTexture(descriptor);
  auto commands = queue->commandBuffer();
  // Reserves the buffer's place in the queue now, so buffers enqueued later run after this copy.
  commands->enqueue();
  auto blit = commands->blitCommandEncoder();
  // Copies slice 0, level 0 in full; the requested rectangle is cut out only in the handler.
  blit->copyFromTexture(texture, 0, 0, {0, 0, 0}, {texture->width(), texture->height(), 1}, copy, 0, 0,
                        {0, 0, 0});
  // Makes the GPU's result visible to the CPU for managed storage; without it getBytes could read
  // stale memory there.
  blit->synchronizeResource(copy);
  blit->endEncoding();

  const mtl::PixelFormat format = texture->pixelFormat();
  // The handler must be added before commit. It is mutable so that it can let go of copy itself.
  commands->addCompletedHandler([x, y, width, height, format, copy = std::move(copy),
                                 callback = std::move(callback)](mtl::CommandBuffer&) mutable {
    // Rows are packed without padding: 10 pixels of RGBA8Unorm take 10 * 32 / 8 = 40 bytes, and 4
    // such rows 160.
    const std::size_t rowBytes = width * bitsPerPixelOf(format) / 8;
    // Zeroed memory means that callback gets zero bytes, not random ones, if there is no copy to
    // read.
    auto* bytes = static_cast<unsigned char*>(std::calloc(rowBytes * height, 1));
    if (!bytes) {
      callback(nullptr, width, height);
      copy.reset();
      return;
    }
    if (copy) {
      copy->getBytes(bytes, rowBytes, mtl::regionMake2D(x, y, width, height), 0);
    }
    // Callers get red first whichever of the two colour layouts the texture has, so they need not
    // know its format.
    if (format == mtl::PixelFormat::BGRA8Unorm) {
      for (std::size_t i = 0; i < width * height; ++i) {
        std::swap(bytes[i * 4], bytes[i * 4 + 2]);
      }
    }
    callback(bytes, width, height);
    std::free(bytes);
    copy.reset();
  });
  commands->commit();
}

// Does nothing without a queue or texture. The texture must have been created with room for its
// levels, since the blit only fills existing ones.
void Utils::generateMipmaps(const std::shared_ptr<mtl::Texture>& texture) {
  auto queue = metalQueue();
  if (!queue || !texture) {
    return;
  }
  auto commands = queue->commandBuffer();
  auto blit = commands->blitCommandEncoder();
  blit->generateMipmapsForTexture(texture);
  blit->endEncoding();
  commands->commit();
}

}  // namespace engine::backend
