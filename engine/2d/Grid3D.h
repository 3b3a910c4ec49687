// A continuous mesh over the grid's texture: (columns + 1) × (rows + 1) shared
// vertices, vertex (x, y) at index x × (rows + 1) + y, two triangles per cell.
// Wave and lens effects move its vertices.
#pragma once

#include <cstdint>

#include "engine/2d/GridBase.h"
#include "engine/math/Vec3.h"

namespace engine {

class Grid3D : public GridBase {
 public:
  static Grid3D* create(const Size& gridSize);
  static Grid3D* create(const Size& gridSize, const Rect& rect);
  static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
  static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

  ~Grid3D() override;

  // Positions are vertex coordinates; they are not checked.
  Vec3 getVertex(const Vec2& position) const;
  Vec3 getOriginalVertex(const Vec2& position) const;
  void setVertex(const Vec2& position, const Vec3& vertex);

  void beforeBlit() override;
  void afterBlit() override;
  void blit() override;
  void reuse() override;
  void calculateVertexPoints() override;
  // The copy and upload of blit, without queueing anything.
  void updateVertexBuffer();

  void setNeedDepthTestForBlit(bool value) { _needDepthTestForBlit = value; }
  bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }

  int getVertexCount() const;
  int getIndexCount() const;
  const uint16_t* getIndices() const { return _indices; }
  const float* getTexCoordinates() const { return _texCoordinates; }

 protected:
  Grid3D() = default;
  int indexOf(const Vec2& position) const;

  float* _texCoordinates = nullptr;    // 2 per vertex
  float* _vertices = nullptr;          // 3 per vertex
  float* _originalVertices = nullptr;  // 3 per vertex
  uint16_t* _indices = nullptr;        // 6 per cell
  bool _needDepthTestForBlit = false;
  bool _oldDepthTestValue = false;
  bool _oldDepthWriteValue = false;
};

}  // namespace engine
