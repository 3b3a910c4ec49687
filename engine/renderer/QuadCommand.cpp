/*
 * Prepares quads for drawing as indexed triangles, four vertices and six indices a quad. init
 * takes its indices from one process-wide array, and reIndex enlarges that array when a command
 * needs more. A replaced array passes to the command that replaced it and is freed with that
 * command.
 */
#include "engine/renderer/QuadCommand.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/renderer/QuadIndices.h"

namespace engine {

namespace {

// Shared by every quad command of the process.
uint16_t* gIndices = nullptr;
int gIndexCapacity = -1;

constexpr int kFirstIndexCapacity = 2048;
constexpr int kMaxIndexCapacity = 65536;

}  // namespace

QuadCommand::~QuadCommand() {
  for (uint16_t* indices : _ownedIndices) {
    std::free(indices);
  }
}

const uint16_t* QuadCommand::getSharedIndices() { return gIndices; }

int QuadCommand::getSharedIndexCapacity() { return gIndexCapacity; }

// The first call asks for at least 2048 entries and allocates a quarter more: 2560, enough for 426
// quads. A later need of 3000 gives 3750. On failure the old array stays in place.
bool QuadCommand::reIndex(int indicesNeeded) {
  if (gIndexCapacity == -1) {
    indicesNeeded = std::max(indicesNeeded, kFirstIndexCapacity);
  }
  if (indicesNeeded > gIndexCapacity) {
    const int capacity = std::min(static_cast<int>(indicesNeeded * 1.25), kMaxIndexCapacity);
    auto* indices = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(uint16_t)));
    if (!indices) {
      return false;
    }
    // Commands drawn earlier this frame may still point at the old array.
    if (gIndices) {
      _ownedIndices.push_back(gIndices);
    }
    gIndices = indices;
    gIndexCapacity = capacity;
    indicesNeeded = capacity;
  }
  fillQuadIndices(gIndices, gIndexCapacity / 6);
  _indexSize = indicesNeeded;
  return true;
}

void QuadCommand::init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
                       V3F_C4B_T2F_Quad* quads, int quadCount, const Mat4& mv, uint32_t flags) {
  Triangles triangles;
  // Tested before multiplying by 6, so the index count cannot overflow. Refused or empty input
  // leaves triangles in its default state.
  if (quadCount > MAX_QUADS) {
    engine::log("QuadCommand: %d quads exceed the %d one command can draw; nothing is drawn", quadCount,
                MAX_QUADS);
  } else if (quadCount > 0) {
    const int indicesNeeded = 6 * quadCount;
    if (_indexSize >= indicesNeeded || reIndex(indicesNeeded)) {
      triangles.verts = &quads->tl;
      // Read after reIndex, which may have replaced the array.
      triangles.indices = gIndices;
      triangles.vertCount = 4 * quadCount;
      triangles.indexCount = indicesNeeded;
    } else {
      engine::log("QuadCommand: no memory for %d quad indices; nothing is drawn", indicesNeeded);
    }
  }
  TrianglesCommand::init(globalOrder, texture, blendType, triangles, mv, flags);
  // Each init clears the flag, so setAlphaTextureEnabled has to be called afterwards.
  _alphaTextureEnabled = 0;
}

}  // namespace engine
