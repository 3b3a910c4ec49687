/*
 * Builds and draws a mesh whose neighbouring tiles share no vertices, so one tile can move without
 * pulling on the next. calculateVertexPoints allocates four parallel arrays and fills them with
 * the undeformed layout; setTile then changes just the current corners in memory, and blit uploads
 * them before queueing the draw. The undeformed corners stay in a second array, which
 * getOriginalTile reads and reuse overwrites. The tile accessors need those arrays to exist, and
 * need indexOf to match the order in which they were filled.
 */
#include "engine/2d/TiledGrid3D.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
  return autoreleasedAfter(new (std::nothrow) TiledGrid3D(),
                           [&](TiledGrid3D* grid) { return grid->initWithSize(gridSize); });
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Rect& rect) {
  return autoreleasedAfter(new (std::nothrow) TiledGrid3D(),
                           [&](TiledGrid3D* grid) { return grid->initWithSize(gridSize, rect); });
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
  return create(gridSize, texture, flipped, Rect::ZERO);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
  return autoreleasedAfter(new (std::nothrow) TiledGrid3D(), [&](TiledGrid3D* grid) {
    return grid->initWithSize(gridSize, texture, flipped, rect);
  });
}

// The arrays come from malloc, so they must go back through free, which also accepts the null
// pointers of a grid never calculated.
TiledGrid3D::~TiledGrid3D() {
  std::free(_texCoordinates);
  std::free(_vertices);
  std::free(_originalVertices);
  std::free(_indices);
}

int TiledGrid3D::getTileCount() const { return static_cast<int>(_gridSize.width * _gridSize.height); }

// Tiles are stored column by column: with 4 columns and 3 rows, tile (2, 1) is at 3 × 2 + 1 = 7.
int TiledGrid3D::indexOf(const Vec2& position) const {
  return static_cast<int>(_gridSize.height * position.x + position.y);
}

Quad3 TiledGrid3D::getTile(const Vec2& position) const { return _vertices[indexOf(position)]; }

Quad3 TiledGrid3D::getOriginalTile(const Vec2& position) const {
  return _originalVertices[indexOf(position)];
}

void TiledGrid3D::setTile(const Vec2& position, const Quad3& coords) {
  noteSceneChanged();
  _vertices[indexOf(position)] = coords;
}

void TiledGrid3D::calculateVertexPoints() {
  const float width = static_cast<float>(_texture->getPixelsWide());
  const float height = static_cast<float>(_texture->getPixelsHigh());
  const float imageH = _texture->getContentSizeInPixels().height;
  const int columns = static_cast<int>(_gridSize.width);
  const int rows = static_cast<int>(_gridSize.height);
  const size_t tiles = static_cast<size_t>(getTileCount());

  // A repeated call replaces the arrays, so pointers obtained earlier from getIndices or
  // getTexCoordinates become invalid.
  std::free(_vertices);
  std::free(_originalVertices);
  std::free(_texCoordinates);
  std::free(_indices);
  _vertices = static_cast<Quad3*>(std::malloc(tiles * sizeof(Quad3)));
  _originalVertices = static_cast<Quad3*>(std::malloc(tiles * sizeof(Quad3)));
  _texCoordinates = static_cast<float*>(std::malloc(tiles * 8 * sizeof(float)));
  _indices = static_cast<uint16_t*>(std::malloc(tiles * 6 * sizeof(uint16_t)));

  size_t tile = 0;
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y, ++tile) {
      const float x1 = static_cast<float>(x) * _step.x + _gridRect.origin.x;
      const float y1 = static_cast<float>(y) * _step.y + _gridRect.origin.y;
      const float x2 = x1 + _step.x;
      const float y2 = y1 + _step.y;
      _vertices[tile] = {{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
      const float corners[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
      for (int i = 0; i < 4; ++i) {
        float* texture = _texCoordinates + tile * 8 + static_cast<size_t>(i) * 2;
        texture[0] = corners[i][0] / width;
        // The flip mirrors within the content height but divides by the full texture height: with
        // content 320 high in a texture of 512, y = 0 gives 320 / 512 = 0.625 and y = 320 gives 0.
        texture[1] = _isTextureFlipped ? (imageH - corners[i][1]) / height : corners[i][1] / height;
      }
      // Two triangles share the edge between the tile's second and third corners; tile 3 starts at
      // vertex 12 and gets 12, 13, 14, 13, 14, 15.
      const auto first = static_cast<uint16_t>(tile * 4);
      const uint16_t tileIndices[6] = {first,
                                       static_cast<uint16_t>(first + 1),
                                       static_cast<uint16_t>(first + 2),
                                       static_cast<uint16_t>(first + 1),
                                       static_cast<uint16_t>(first + 2),
                                       static_cast<uint16_t>(first + 3)};
      std::memcpy(_indices + tile * 6, tileIndices, sizeof(tileIndices));
    }
  }

  uploadMesh(reinterpret_cast<const float*>(_vertices), _texCoordinates, static_cast<int>(tiles * 4),
             _indices, static_cast<int>(tiles * 6), true);
  std::memcpy(static_cast<void*>(_originalVertices), _vertices, tiles * sizeof(Quad3));
}

void TiledGrid3D::updateVertexBuffer() {
  const int tiles = getTileCount();
  uploadMesh(reinterpret_cast<const float*>(_vertices), _texCoordinates, tiles * 4, _indices, tiles * 6,
             false);
}

void TiledGrid3D::blit() {
  updateVertexBuffer();
  // No init: the command keeps its construction state, blending off.
  queueMesh();
}

// Makes the present deformation the new undeformed state, so later moves build on it. Each copy
// uses up one count of _reuseGrid; at zero or below the originals stay.
void TiledGrid3D::reuse() {
  if (_reuseGrid <= 0) return;
  std::memcpy(static_cast<void*>(_originalVertices), _vertices,
              static_cast<size_t>(getTileCount()) * sizeof(Quad3));
  --_reuseGrid;
}

}  // namespace engine
