#pragma once

#include "engine/renderer/backend/BlendDescriptor.h"

namespace engine::backend {

class ProgramState;

// What a render command needs from the pipeline: its program state (owned by
// the node that fills the command) and its blending.
struct PipelineDescriptor {
  ProgramState* programState = nullptr;
  BlendDescriptor blendDescriptor;
};

}  // namespace engine::backend
