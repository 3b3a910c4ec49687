// Chooses the Metal render pipeline state of each draw: shaders, vertex layout,
// attachment formats and blending, compiled once per combination and found
// again by an XXH32 hash of them.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/renderer/backend/RenderPipeline.h"

namespace mtl {
class Device;
class RenderPipelineState;
}  // namespace mtl

namespace engine::backend {

class RenderPipelineMTL : public RenderPipeline {
 public:
  explicit RenderPipelineMTL(const std::shared_ptr<mtl::Device>& device);
  ~RenderPipelineMTL() override;
  RenderPipelineMTL(const RenderPipelineMTL&) = delete;
  RenderPipelineMTL& operator=(const RenderPipelineMTL&) = delete;

  // A state Metal refuses is logged, not cached, and leaves no current state.
  void update(const PipelineDescriptor& pipelineDescriptor,
              const RenderPassDescriptor& renderPassDescriptor) override;

  // The state chosen by the last update; null when it was refused.
  const std::shared_ptr<mtl::RenderPipelineState>& getMTLRenderPipelineState() const {
    return _mtlRenderPipelineState;
  }
  std::size_t getCachedStateCount() const { return _cache.size(); }

  // The attachment formats of the last update: backend pixel formats, -1 for
  // none.
  int32_t getColorAttachmentFormat() const { return _colorAttachmentFormat; }
  int32_t getDepthAttachmentFormat() const { return _depthAttachmentFormat; }
  int32_t getStencilAttachmentFormat() const { return _stencilAttachmentFormat; }

 private:
  void chooseAttachmentFormats(const RenderPassDescriptor& descriptor);
  uint32_t hashOf(const PipelineDescriptor& descriptor) const;
  std::shared_ptr<mtl::RenderPipelineState> makeState(const PipelineDescriptor& descriptor) const;

  std::shared_ptr<mtl::RenderPipelineState> _mtlRenderPipelineState;
  std::shared_ptr<mtl::Device> _mtlDevice;
  int32_t _colorAttachmentFormat = 0;
  int32_t _depthAttachmentFormat = -1;
  int32_t _stencilAttachmentFormat = -1;
  std::unordered_map<uint32_t, std::shared_ptr<mtl::RenderPipelineState>> _cache;
};

}  // namespace engine::backend
