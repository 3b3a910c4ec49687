// A mesh of separate tiles over the grid's texture, each with its own four
// corners, tile (x, y) at index x × rows + y. The tile effects (shaky,
// shattered, shuffled, fading and jumping tiles, split rows and columns) move
// whole tiles. Tiles are drawn opaque: the draw command keeps blending off.
#pragma once

#include <cstdint>

#include "engine/2d/GridBase.h"
#include "engine/2d/Quad3.h"

namespace engine {

class TiledGrid3D : public GridBase {
 public:
  static TiledGrid3D* create(const Size& gridSize);
  static TiledGrid3D* create(const Size& gridSize, const Rect& rect);
  static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
  static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

  ~TiledGrid3D() override;

  // Positions are tile coordinates; they are not checked.
  Quad3 getTile(const Vec2& position) const;
  Quad3 getOriginalTile(const Vec2& position) const;
  void setTile(const Vec2& position, const Quad3& coords);

  void blit() override;
  void reuse() override;
  void calculateVertexPoints() override;
  // The copy and upload of blit, without queueing anything.
  void updateVertexBuffer();

  int getTileCount() const;
  const uint16_t* getIndices() const { return _indices; }
  const float* getTexCoordinates() const { return _texCoordinates; }

 protected:
  TiledGrid3D() = default;
  int indexOf(const Vec2& position) const;

  float* _texCoordinates = nullptr;    // 4 × 2 per tile
  Quad3* _vertices = nullptr;          // one per tile
  Quad3* _originalVertices = nullptr;  // one per tile
  uint16_t* _indices = nullptr;        // 6 per tile
};

}  // namespace engine
