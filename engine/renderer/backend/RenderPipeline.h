#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/backend/PipelineDescriptor.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"

namespace engine::backend {

class RenderPipeline : public Ref {
 public:
  // Prepares the GPU pipeline state for the next draw.
  virtual void update(const PipelineDescriptor& pipelineDescriptor,
                      const RenderPassDescriptor& renderPassDescriptor) = 0;
};

}  // namespace engine::backend
