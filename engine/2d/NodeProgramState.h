// Drawing nodes each make a program state over a built-in program and
// describe their vertex records to it; the description is a small table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/renderer/backend/Types.h"

namespace engine {

namespace backend {
class ProgramState;
}

struct VertexAttributeSpec {
  const char* name;
  backend::VertexFormat format;
  std::size_t offset;
  bool normalized;
};

// A new program state (one reference for the caller) over the built-in
// program of that type. Attributes the program does not declare are left
// out; without a graphics device the state has no program and draws nothing.
backend::ProgramState* newNodeProgramState(uint64_t programType,
                                           std::initializer_list<VertexAttributeSpec> attributes,
                                           std::size_t stride);

// The same for vertices of V2F_C4B_T2F records: position, colour bytes,
// texture coordinate, as draw nodes and progress timers feed them.
backend::ProgramState* newV2fC4bT2fProgramState(uint64_t programType);

}  // namespace engine
