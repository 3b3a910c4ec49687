// How a texture is filtered and addressed: a GL sampler object.
#pragma once

#include <epoxy/gl.h>

#include "platform/gpu/Types.h"

namespace mtl {

// Left at its defaults, it takes the nearest texel without mipmaps and clamps all three
// coordinates to the edge.
struct SamplerDescriptor {
  SamplerMinMagFilter minFilter = SamplerMinMagFilter::Nearest;
  SamplerMinMagFilter magFilter = SamplerMinMagFilter::Nearest;
  SamplerMipFilter mipFilter = SamplerMipFilter::NotMipmapped;
  SamplerAddressMode sAddressMode = SamplerAddressMode::ClampToEdge;
  SamplerAddressMode tAddressMode = SamplerAddressMode::ClampToEdge;
  SamplerAddressMode rAddressMode = SamplerAddressMode::ClampToEdge;
};

// Owns one GL sampler name for its lifetime. Copying is deleted because two owners would delete
// the same name twice.
class SamplerState {
 public:
  explicit SamplerState(const SamplerDescriptor& descriptor);
  ~SamplerState();
  SamplerState(const SamplerState&) = delete;
  SamplerState& operator=(const SamplerState&) = delete;

  const SamplerDescriptor& descriptor() const { return descriptor_; }
  // Ownership stays here: the name is dead once this object goes.
  GLuint glSampler() const { return name_; }

 private:
  SamplerDescriptor descriptor_;
  GLuint name_ = 0;
};

}  // namespace mtl
