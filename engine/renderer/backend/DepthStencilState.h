#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/backend/DepthStencilDescriptor.h"

namespace engine::backend {

// Depth and stencil settings baked for the GPU; backends derive from it.
class DepthStencilState : public Ref {
 public:
  const DepthStencilDescriptor& getDepthStencilInfo() const { return _depthStencilInfo; }
  // Backends with one stencil setting for both faces need to know this.
  bool isBackFrontStencilEqual() const { return _isBackFrontStencilEqual; }

 protected:
  explicit DepthStencilState(const DepthStencilDescriptor& descriptor)
      : _depthStencilInfo(descriptor),
        _isBackFrontStencilEqual(descriptor.backFaceStencil == descriptor.frontFaceStencil) {}

  DepthStencilDescriptor _depthStencilInfo;
  bool _isBackFrontStencilEqual = false;
};

}  // namespace engine::backend
