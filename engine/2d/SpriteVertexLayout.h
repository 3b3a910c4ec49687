// The vertex layout of sprite vertices (V3F_C4B_T2F): position, colour and
// texture coordinates, as sprites and batch nodes hand them to their programs.
#pragma once

namespace engine {

namespace backend {
class ProgramState;
}

// Sets the layout on the state's program; nothing for a null state.
void setSpriteVertexLayout(backend::ProgramState* programState);

}  // namespace engine
