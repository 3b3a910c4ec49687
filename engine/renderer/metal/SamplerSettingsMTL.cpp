/*
 * Turns a backend sampler descriptor into a Metal sampler state, filling each DONT_CARE from the
 * previous call's result. Two helpers map single enum values; createSampler applies them to the
 * wrap and filter settings, stores what came out and then asks the device for the state. Calls on
 * one object therefore build on each other.
 */
#include "engine/renderer/metal/SamplerSettingsMTL.h"

#include <array>

#include "platform/gpu/Device.h"

namespace engine::backend {

namespace {

using Address = mtl::SamplerAddressMode;
using Filter = mtl::SamplerMinMagFilter;

// Indexed by backend address mode; DONT_CARE (3) is handled before the table.
constexpr std::array<Address, 3> kAddressModes = {Address::Repeat, Address::MirrorRepeat,
                                                  Address::ClampToEdge};

// Indexed by backend filter: the mipmap variants filter within a level the
// same way, and the mip filter itself is never set.
constexpr std::array<Filter, 6> kFilters = {Filter::Nearest, Filter::Nearest, Filter::Nearest,
                                            Filter::Linear,  Filter::Linear,  Filter::Linear};

Address toAddressMode(SamplerAddressMode mode, Address remembered) {
  if (mode == SamplerAddressMode::DONT_CARE) {
    return remembered;
  }
  const auto index = static_cast<std::size_t>(mode);
  // An index past the table gives Repeat, not the remembered mode: 1 gives MirrorRepeat, 5 gives
  // Repeat.
  return index < kAddressModes.size() ? kAddressModes[index] : Address::Repeat;
}

Filter toFilter(SamplerFilter filter, Filter remembered) {
  if (filter == SamplerFilter::DONT_CARE) {
    return remembered;
  }
  const auto index = static_cast<std::size_t>(filter);
  return index < kFilters.size() ? kFilters[index] : Filter::Nearest;
}

}  // namespace

std::shared_ptr<mtl::SamplerState> SamplerSettingsMTL::createSampler(
    const std::shared_ptr<mtl::Device>& device, const SamplerDescriptor& descriptor) {
  mtl::SamplerDescriptor sampler;
  sampler.sAddressMode = toAddressMode(descriptor.sAddressMode, _sAddressMode);
  sampler.tAddressMode = toAddressMode(descriptor.tAddressMode, _tAddressMode);
  sampler.minFilter = toFilter(descriptor.minFilter, _minFilter);
  sampler.magFilter = toFilter(descriptor.magFilter, _magFilter);

  // The resolved values are stored, so a setting survives a run of DONT_CARE updates: Repeat
  // followed by two DONT_CAREs is still Repeat. Storing comes before the device test, so a null
  // device yields no sampler but still changes the settings.
  _sAddressMode = sampler.sAddressMode;
  _tAddressMode = sampler.tAddressMode;
  _minFilter = sampler.minFilter;
  _magFilter = sampler.magFilter;
  _mipFilter = sampler.mipFilter;
  return device ? device->newSamplerState(sampler) : nullptr;
}

}  // namespace engine::backend
