// A compiled render pipeline: the linked GL program, blending and vertex fetching.
#pragma once

#include <memory>

#include "platform/gpu/RenderPipelineDescriptor.h"

namespace mtl {

class GlProgram;

class RenderPipelineState {
 public:
  RenderPipelineState(const RenderPipelineDescriptor& descriptor, std::shared_ptr<GlProgram> program)
      : descriptor_(descriptor), program_(std::move(program)) {}

  const RenderPipelineDescriptor& descriptor() const { return descriptor_; }
  GlProgram& program() const { return *program_; }

  // Makes the program current and sets blending and the colour write mask.
  void apply() const;

 private:
  RenderPipelineDescriptor descriptor_;
  std::shared_ptr<GlProgram> program_;
};

}  // namespace mtl
