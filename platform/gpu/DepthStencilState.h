// Depth and stencil testing of draws, as Metal's depth-stencil state.
//
// GL keeps no object for this; the state is the descriptor, which the render
// encoder applies before draws.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gpu/Types.h"

namespace mtl {

struct StencilDescriptor {
  StencilOperation stencilFailureOperation = StencilOperation::Keep;
  StencilOperation depthFailureOperation = StencilOperation::Keep;
  StencilOperation depthStencilPassOperation = StencilOperation::Keep;
  CompareFunction stencilCompareFunction = CompareFunction::Always;
  uint32_t readMask = 0xFFFFFFFF;
  uint32_t writeMask = 0xFFFFFFFF;
};

struct DepthStencilDescriptor {
  CompareFunction depthCompareFunction = CompareFunction::Always;
  bool depthWriteEnabled = false;
  // No stencil descriptor for a face means no stencil testing of that face.
  std::optional<StencilDescriptor> frontFaceStencil;
  std::optional<StencilDescriptor> backFaceStencil;
};

class DepthStencilState {
 public:
  explicit DepthStencilState(const DepthStencilDescriptor& descriptor) : descriptor_(descriptor) {}
  const DepthStencilDescriptor& descriptor() const { return descriptor_; }

  // Sets GL's depth and stencil tests as the state says (a null state: Metal's
  // default of no depth test, no depth writes, no stencil test).
  static void apply(const DepthStencilState* state, uint32_t frontReference, uint32_t backReference);

 private:
  DepthStencilDescriptor descriptor_;
};

}  // namespace mtl
