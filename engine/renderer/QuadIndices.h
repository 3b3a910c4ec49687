// The index pattern every quad array shares: quad i is drawn as the triangles
// (top-left, bottom-left, top-right) and (bottom-right, top-right, bottom-left)
// of its four vertices, in the vertex order of V3F_C4B_T2F_Quad.
#pragma once

#include <cstdint>

namespace engine {

// Writes six indices per quad for quadCount quads.
inline void fillQuadIndices(uint16_t* indices, int64_t quadCount) {
  for (int64_t quad = 0; quad < quadCount; ++quad) {
    const auto first = static_cast<uint16_t>(quad * 4);
    uint16_t* out = indices + quad * 6;
    out[0] = first;
    out[1] = static_cast<uint16_t>(first + 1);
    out[2] = static_cast<uint16_t>(first + 2);
    out[3] = static_cast<uint16_t>(first + 3);
    out[4] = static_cast<uint16_t>(first + 2);
    out[5] = static_cast<uint16_t>(first + 1);
  }
}

}  // namespace engine
