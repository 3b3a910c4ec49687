// Depth and stencil testing of draws, baked into a Metal depth-stencil state.
#pragma once

#include <memory>

#include "engine/renderer/backend/DepthStencilState.h"

namespace mtl {
class DepthStencilState;
class Device;
}  // namespace mtl

namespace engine::backend {

class DepthStencilStateMTL : public DepthStencilState {
 public:
  DepthStencilStateMTL(const std::shared_ptr<mtl::Device>& device, const DepthStencilDescriptor& descriptor);
  ~DepthStencilStateMTL() override;

  // Null when the descriptor enables nothing: draws then set no state.
  const std::shared_ptr<mtl::DepthStencilState>& getMTLDepthStencilState() const {
    return _mtlDepthStencilState;
  }

 private:
  std::shared_ptr<mtl::DepthStencilState> _mtlDepthStencilState;
};

}  // namespace engine::backend
