/*
 * Builds program states whose vertex layout comes from a table of attributes. Each entry is
 * matched by name against the program's active attributes to find its location, and the stride is
 * set last.
 */
#include "engine/2d/NodeProgramState.h"

#include "engine/base/VertexTypes.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

backend::ProgramState* newNodeProgramState(uint64_t programType,
                                           std::initializer_list<VertexAttributeSpec> attributes,
                                           std::size_t stride) {
  auto* program = backend::Program::getBuiltinProgram(programType);
  auto* state = new backend::ProgramState(program);
  if (program != nullptr) {
    const auto active = program->getActiveAttributes();
    auto* layout = state->getVertexLayout();
    for (const auto& attribute : attributes) {
      const auto found = active.find(attribute.name);
      if (found == active.end()) continue;
      layout->setAttribute(attribute.name, static_cast<std::size_t>(found->second.location), attribute.format,
                           attribute.offset, attribute.normalized);
    }
  }
  // Set even when there is no program or nothing matched.
  state->getVertexLayout()->setLayout(stride);
  return state;
}

// Offsets are bytes within one record: position fills 0 to 7, colour 8 to 11, texture coordinate
// starts at 12. Entry order is free, but offsets must follow the struct. Normalizing turns a
// colour byte of 255 into 1.0.
backend::ProgramState* newV2fC4bT2fProgramState(uint64_t programType) {
  return newNodeProgramState(programType,
                             {{"a_position", backend::VertexFormat::FLOAT2, 0, false},
                              {"a_texCoord", backend::VertexFormat::FLOAT2, 12, false},
                              {"a_color", backend::VertexFormat::UBYTE4, 8, true}},
                             sizeof(V2F_C4B_T2F));
}

}  // namespace engine
