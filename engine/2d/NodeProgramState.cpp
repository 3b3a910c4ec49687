#include "engine/2d/NodeProgramState.h"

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
  state->getVertexLayout()->setLayout(stride);
  return state;
}

}  // namespace engine
