/*
 * Translates a backend depth-stencil descriptor into a Metal one in the constructor and keeps the
 * state object the device makes from it. The toMetal overloads work inward: the one for stencil
 * descriptors converts a face field by field through the enum ones, which look values up in the
 * two tables. The Metal state is not rebuilt afterwards, so different settings need a new object.
 */
#include "engine/renderer/metal/DepthStencilStateMTL.h"

#include <array>

#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/Device.h"

namespace engine::backend {

namespace {

using MtlCompare = mtl::CompareFunction;
using MtlStencil = mtl::StencilOperation;

// Indexed by backend compare function.
constexpr std::array<MtlCompare, 8> kCompareFunctions = {
    MtlCompare::Never,        MtlCompare::Less,  MtlCompare::LessEqual, MtlCompare::Greater,
    MtlCompare::GreaterEqual, MtlCompare::Equal, MtlCompare::NotEqual,  MtlCompare::Always,
};

// Indexed by backend stencil operation.
constexpr std::array<MtlStencil, 6> kStencilOperations = {
    MtlStencil::Keep,   MtlStencil::Zero,          MtlStencil::Replace,
    MtlStencil::Invert, MtlStencil::IncrementWrap, MtlStencil::DecrementWrap,
};

MtlCompare toMetal(CompareFunction function) {
  // The enum value is the table index, so the table order must follow the backend enum. A value
  // past the end, 8 or more, compares as Never and passes nothing.
  const auto index = static_cast<std::size_t>(function);
  return index < kCompareFunctions.size() ? kCompareFunctions[index] : MtlCompare::Never;
}

MtlStencil toMetal(StencilOperation operation) {
  const auto index = static_cast<std::size_t>(operation);
  return index < kStencilOperations.size() ? kStencilOperations[index] : MtlStencil::Keep;
}

mtl::StencilDescriptor toMetal(const StencilDescriptor& stencil) {
  mtl::StencilDescriptor result;
  result.stencilFailureOperation = toMetal(stencil.stencilFailureOperation);
  result.depthFailureOperation = toMetal(stencil.depthFailureOperation);
  result.depthStencilPassOperation = toMetal(stencil.depthStencilPassOperation);
  result.stencilCompareFunction = toMetal(stencil.stencilCompareFunction);
  result.readMask = stencil.readMask;
  result.writeMask = stencil.writeMask;
  return result;
}

}  // namespace

DepthStencilStateMTL::DepthStencilStateMTL(const std::shared_ptr<mtl::Device>& device,
                                           const DepthStencilDescriptor& descriptor)
    : DepthStencilState(descriptor) {
  if (!descriptor.depthTestEnabled && !descriptor.stencilTestEnabled && !descriptor.depthWriteEnabled) {
    return;
  }
  mtl::DepthStencilDescriptor metal;
  // Metal has no separate switch for the depth test. With the test off but writes on, Always lets
  // each fragment through and its depth is still stored.
  metal.depthCompareFunction =
      descriptor.depthTestEnabled ? toMetal(descriptor.depthCompareFunction) : MtlCompare::Always;
  metal.depthWriteEnabled = descriptor.depthWriteEnabled;
  if (descriptor.stencilTestEnabled) {
    metal.frontFaceStencil = toMetal(descriptor.frontFaceStencil);
    metal.backFaceStencil = toMetal(descriptor.backFaceStencil);
  }
  if (device) {
    _mtlDepthStencilState = device->newDepthStencilState(metal);
  }
}

DepthStencilStateMTL::~DepthStencilStateMTL() = default;

}  // namespace engine::backend
