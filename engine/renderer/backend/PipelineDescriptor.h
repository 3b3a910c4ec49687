#pragma once

#include "engine/renderer/backend/BlendDescriptor.h"

namespace engine::backend {

class Program;
class ProgramState;

// What a render command needs from the pipeline: its program state (owned by
// the node that fills the command) and its blending.
struct PipelineDescriptor {
  ProgramState* programState = nullptr;
  BlendDescriptor blendDescriptor;
  // Drawn with this program in place of the state's own, when set: one that
  // reads the state's uniforms, textures and vertices as its own program does.
  Program* program = nullptr;
};

}  // namespace engine::backend
