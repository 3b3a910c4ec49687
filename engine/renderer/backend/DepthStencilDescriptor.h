/*
 * Plain values for depth and stencil settings, from which a state object is built that compares
 * the two faces with the equality defined here.
 */
#pragma once

#include <cstdint>

#include "engine/renderer/backend/Types.h"

namespace engine::backend {

struct StencilDescriptor {
  StencilOperation stencilFailureOperation = StencilOperation::KEEP;
  StencilOperation depthFailureOperation = StencilOperation::KEEP;
  StencilOperation depthStencilPassOperation = StencilOperation::KEEP;
  CompareFunction stencilCompareFunction = CompareFunction::ALWAYS;
  // Both masks start at zero, so a stencil test left on these defaults compares no bits and writes
  // none.
  uint32_t readMask = 0;
  uint32_t writeMask = 0;

  bool operator==(const StencilDescriptor&) const = default;
};

struct DepthStencilDescriptor {
  CompareFunction depthCompareFunction = CompareFunction::LESS;
  bool depthWriteEnabled = false;
  bool depthTestEnabled = false;
  bool stencilTestEnabled = false;
  StencilDescriptor backFaceStencil;
  StencilDescriptor frontFaceStencil;

  bool operator==(const DepthStencilDescriptor&) const = default;
};

}  // namespace engine::backend
