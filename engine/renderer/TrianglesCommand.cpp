#include "engine/renderer/TrianglesCommand.h"

#include <xxhash.h>

#include <cstring>

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

namespace {

// Commands without a program state cannot be merged safely; they count as
// custom programs.
uint64_t programTypeOf(const backend::PipelineDescriptor& pipeline) {
  const auto* state = pipeline.programState;
  const auto* program = state ? state->getProgram() : nullptr;
  return program ? program->getProgramType() : backend::ProgramType::CUSTOM_PROGRAM;
}

}  // namespace

void TrianglesCommand::init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
                            const Triangles& triangles, const Mat4& mv, uint32_t flags) {
  RenderCommand::init(globalOrder, mv, flags);
  _triangles = triangles;
  if (_triangles.indexCount % 3 != 0) {
    _triangles.indexCount -= _triangles.indexCount % 3;
  }
  _mv = mv;

  const uint64_t programType = programTypeOf(_pipelineDescriptor);
  // Checked before the unchanged-material shortcut: a first init whose values
  // equal the defaults would otherwise leave a custom program batchable.
  if (programType == backend::ProgramType::CUSTOM_PROGRAM) {
    _skipBatching = true;
  }
  if (_programType == programType && _texture == texture && _blendType == blendType) {
    return;
  }
  _programType = programType;
  _texture = texture;
  _blendType = blendType;
  auto& blend = _pipelineDescriptor.blendDescriptor;
  blend.blendEnabled = true;
  blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor = blendType.src;
  blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor = blendType.dst;
  generateMaterialID();
}

void TrianglesCommand::generateMaterialID() {
  if (_skipBatching) {
    return;
  }
  // Only equality matters: the record holds a pointer, so ids differ between runs.
  struct {
    uint64_t texture;
    uint64_t programType;
    uint32_t src;
    uint32_t dst;
  } record{};
  static_assert(sizeof(record) == 24);
  record.texture = reinterpret_cast<uintptr_t>(_texture);
  record.programType = _programType;
  record.src = static_cast<uint32_t>(_blendType.src);
  record.dst = static_cast<uint32_t>(_blendType.dst);
  _materialID = XXH32(&record, sizeof(record), 0);
}

void TrianglesCommand::updateMaterialID() {
  _skipBatching = false;
  generateMaterialID();
}

}  // namespace engine
