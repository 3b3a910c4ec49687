#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer/TrianglesCommand.h"

namespace engine {

// Triangles made of quads, sharing one process-wide array of quad indices
// that grows as larger quad commands appear.
class QuadCommand : public TrianglesCommand {
 public:
  // The shared array stops at 65536 indices, which serve this many quads.
  static constexpr int MAX_QUADS = 65536 / 6;

  QuadCommand() = default;
  // Frees only the arrays this command retired, never the shared one.
  ~QuadCommand() override;
  QuadCommand(const QuadCommand&) = delete;
  QuadCommand& operator=(const QuadCommand&) = delete;

  // A command with more than MAX_QUADS quads is refused: it draws nothing and
  // says so in the log.
  void init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
            V3F_C4B_T2F_Quad* quads, int quadCount, const Mat4& mv, uint32_t flags);
  // The same with an engine texture: its backend texture, and the alpha-texture
  // flag follows its alpha companion. A template so that calls with a literal
  // null keep meaning the form above.
  template <class Texture>
  requires std::same_as<Texture, Texture2D>
  void init(float globalOrder, Texture* texture, const BlendFunc& blendType, V3F_C4B_T2F_Quad* quads,
            int quadCount, const Mat4& mv, uint32_t flags) {
    init(globalOrder, texture != nullptr ? texture->getBackendTexture() : nullptr, blendType, quads,
         quadCount, mv, flags);
    setAlphaTextureEnabled(texture != nullptr && texture->hasAlphaTexture());
  }

  // Set from the texture when it keeps its alpha in a separate texture.
  void setAlphaTextureEnabled(bool enabled) { _alphaTextureEnabled = enabled ? 1 : 0; }

  // The shared index array and its capacity in entries (-1 before first use).
  static const uint16_t* getSharedIndices();
  static int getSharedIndexCapacity();

 private:
  // False when the shared array cannot hold the quads.
  bool reIndex(int indicesNeeded);

  int _indexSize = -1;
  std::vector<uint16_t*> _ownedIndices;
};

}  // namespace engine
