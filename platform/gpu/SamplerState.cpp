/*
 * Translates a sampler descriptor into a GL sampler object once, at construction. A GL context
 * must be current both when one is made and when it is destroyed.
 */
#include "platform/gpu/SamplerState.h"

namespace mtl {
namespace {

// Modes other than the two repeating ones all clamp to the edge.
GLint addressMode(SamplerAddressMode mode) {
  switch (mode) {
    case SamplerAddressMode::Repeat:
      return GL_REPEAT;
    case SamplerAddressMode::MirrorRepeat:
      return GL_MIRRORED_REPEAT;
    default:
      return GL_CLAMP_TO_EDGE;
  }
}

// GL folds the mip filter into the minifying filter: [mip filter][min filter].
constexpr GLint kMinFilters[3][2] = {
    {GL_NEAREST, GL_LINEAR},
    {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
    {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
};

}  // namespace

SamplerState::SamplerState(const SamplerDescriptor& descriptor) : descriptor_(descriptor) {
  glGenSamplers(1, &name_);
  // The remainders keep both indices inside the table whatever number was cast. Mip 2 with min 0
  // picks GL_NEAREST_MIPMAP_LINEAR: the nearest texel in each level, blended between two levels.
  const auto mip = static_cast<size_t>(descriptor.mipFilter) % 3;
  const auto min = static_cast<size_t>(descriptor.minFilter) % 2;
  glSamplerParameteri(name_, GL_TEXTURE_MIN_FILTER, kMinFilters[mip][min]);
  glSamplerParameteri(name_, GL_TEXTURE_MAG_FILTER,
                      descriptor.magFilter == SamplerMinMagFilter::Linear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(name_, GL_TEXTURE_WRAP_S, addressMode(descriptor.sAddressMode));
  glSamplerParameteri(name_, GL_TEXTURE_WRAP_T, addressMode(descriptor.tAddressMode));
  glSamplerParameteri(name_, GL_TEXTURE_WRAP_R, addressMode(descriptor.rAddressMode));
}

SamplerState::~SamplerState() { glDeleteSamplers(1, &name_); }

}  // namespace mtl
