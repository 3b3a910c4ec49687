// The sampler of a Metal texture, with the settings it was last built from so
// that a later update may keep any of them.
#pragma once

#include <memory>

#include "engine/renderer/backend/TextureDescriptor.h"
#include "platform/gpu/SamplerState.h"

namespace mtl {
class Device;
}

namespace engine::backend {

class SamplerSettingsMTL {
 public:
  // A new sampler state from the descriptor; DONT_CARE keeps the remembered
  // value, which starts as Metal's default (clamp to edge, nearest).
  std::shared_ptr<mtl::SamplerState> createSampler(const std::shared_ptr<mtl::Device>& device,
                                                   const SamplerDescriptor& descriptor);

  mtl::SamplerAddressMode getSAddressMode() const { return _sAddressMode; }
  mtl::SamplerAddressMode getTAddressMode() const { return _tAddressMode; }
  mtl::SamplerMinMagFilter getMinFilter() const { return _minFilter; }
  mtl::SamplerMinMagFilter getMagFilter() const { return _magFilter; }
  mtl::SamplerMipFilter getMipFilter() const { return _mipFilter; }

 private:
  mtl::SamplerAddressMode _sAddressMode = mtl::SamplerAddressMode::ClampToEdge;
  mtl::SamplerAddressMode _tAddressMode = mtl::SamplerAddressMode::ClampToEdge;
  mtl::SamplerMinMagFilter _minFilter = mtl::SamplerMinMagFilter::Nearest;
  mtl::SamplerMinMagFilter _magFilter = mtl::SamplerMinMagFilter::Nearest;
  mtl::SamplerMipFilter _mipFilter = mtl::SamplerMipFilter::NotMipmapped;
};

}  // namespace engine::backend
