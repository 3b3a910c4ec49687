/*
 * Holds a deformable mesh in plain arrays and hands it to the GPU through GridBase.
 * calculateVertexPoints, which GridBase runs during initialisation, builds the arrays; effects
 * then move single corners with setVertex, and each blit uploads the current state before queueing
 * the draw. A second array keeps the starting positions and changes only on a rebuild or a pending
 * reuse, so an effect can compute every step from them.
 */
#include "engine/2d/Grid3D.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

Grid3D* Grid3D::create(const Size& gridSize) {
  return autoreleasedAfter(new (std::nothrow) Grid3D(),
                           [&](Grid3D* grid) { return grid->initWithSize(gridSize); });
}

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) {
  return autoreleasedAfter(new (std::nothrow) Grid3D(),
                           [&](Grid3D* grid) { return grid->initWithSize(gridSize, rect); });
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
  return create(gridSize, texture, flipped, Rect::ZERO);
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
  return autoreleasedAfter(new (std::nothrow) Grid3D(), [&](Grid3D* grid) {
    return grid->initWithSize(gridSize, texture, flipped, rect);
  });
}

Grid3D::~Grid3D() {
  std::free(_texCoordinates);
  std::free(_vertices);
  std::free(_originalVertices);
  std::free(_indices);
}

// A grid of 3 × 2 cells has 4 × 3 = 12 vertices and 3 × 2 × 6 = 36 indices. Fractional sizes are
// truncated.
int Grid3D::getVertexCount() const {
  return (static_cast<int>(_gridSize.width) + 1) * (static_cast<int>(_gridSize.height) + 1);
}

int Grid3D::getIndexCount() const {
  return static_cast<int>(_gridSize.width) * static_cast<int>(_gridSize.height) * 6;
}

// Vertices run up a column before moving to the next one. With 2 rows, position (2, 1) gives 3 × 2
// + 1 = 7.
int Grid3D::indexOf(const Vec2& position) const {
  return static_cast<int>((_gridSize.height + 1) * position.x + position.y);
}

Vec3 Grid3D::getVertex(const Vec2& position) const {
  const float* v = _vertices + indexOf(position) * 3;
  return {v[0], v[1], v[2]};
}

Vec3 Grid3D::getOriginalVertex(const Vec2& position) const {
  const float* v = _originalVertices + indexOf(position) * 3;
  return {v[0], v[1], v[2]};
}

// Changes only the array in memory; the GPU buffer keeps the old corner until updateVertexBuffer
// runs, which blit does by itself.
void Grid3D::setVertex(const Vec2& position, const Vec3& vertex) {
  noteSceneChanged();
  float* v = _vertices + indexOf(position) * 3;
  v[0] = vertex.x;
  v[1] = vertex.y;
  v[2] = vertex.z;
}

// Rebuilds the mesh from the grid rectangle, the step and the texture's flip state, so these must
// be set first. All deformation is lost. The old arrays are freed at the start because this also
// runs on a living grid, for instance from setTextureFlipped.
void Grid3D::calculateVertexPoints() {
  const float width = static_cast<float>(_texture->getPixelsWide());
  const float height = static_cast<float>(_texture->getPixelsHigh());
  const float imageH = _texture->getContentSizeInPixels().height;
  const int columns = static_cast<int>(_gridSize.width);
  const int rows = static_cast<int>(_gridSize.height);
  const size_t n = static_cast<size_t>(getVertexCount());

  std::free(_vertices);
  std::free(_originalVertices);
  std::free(_texCoordinates);
  std::free(_indices);
  _vertices = static_cast<float*>(std::malloc(n * 3 * sizeof(float)));
  _originalVertices = static_cast<float*>(std::malloc(n * 3 * sizeof(float)));
  _texCoordinates = static_cast<float*>(std::malloc(n * 2 * sizeof(float)));
  _indices = static_cast<uint16_t*>(std::malloc(static_cast<size_t>(getIndexCount()) * sizeof(uint16_t)));

  // Neighbouring cells share corners, so an inner vertex is written by four cells, each time with
  // the same undeformed corner.
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      const int cell = x + static_cast<int>(_gridSize.width * static_cast<float>(y));
      const float x1 = static_cast<float>(x) * _step.x + _gridRect.origin.x;
      const float x2 = x1 + _step.x;
      const float y1 = static_cast<float>(y) * _step.y + _gridRect.origin.y;
      const float y2 = y1 + _step.y;
      // The corners go round the cell: a and b at y, c and d at y + 1. In a grid of 3 × 2 cells,
      // cell (1, 0) has a = 3, b = 6, c = 7, d = 4, which gives the triangles 3, 6, 4 and 6, 7, 4.
      const int a = x * (rows + 1) + y;
      const int b = (x + 1) * (rows + 1) + y;
      const int c = (x + 1) * (rows + 1) + y + 1;
      const int d = x * (rows + 1) + y + 1;
      const uint16_t cellIndices[6] = {uint16_t(a), uint16_t(b), uint16_t(d),
                                       uint16_t(b), uint16_t(c), uint16_t(d)};
      // Cells are stored row by row, unlike the vertices, which go column by column. With 3
      // columns, cell (1, 1) is number 4 and its indices start at 24.
      std::memcpy(_indices + 6 * cell, cellIndices, sizeof(cellIndices));

      const int corners[4] = {a, b, c, d};
      const float positions[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
      for (int i = 0; i < 4; ++i) {
        float* vertex = _vertices + corners[i] * 3;
        vertex[0] = positions[i][0];
        vertex[1] = positions[i][1];
        vertex[2] = 0.0f;
        float* texture = _texCoordinates + corners[i] * 2;
        texture[0] = positions[i][0] / width;
        // When flipped, v falls as y grows: with both heights at 1024, y = 0 maps to 1 and y =
        // 1024 maps to 0.
        texture[1] = _isTextureFlipped ? (imageH - positions[i][1]) / height : positions[i][1] / height;
      }
    }
  }

  uploadMesh(_vertices, _texCoordinates, getVertexCount(), _indices, getIndexCount(), true);
  std::memcpy(_originalVertices, _vertices, n * 3 * sizeof(float));
}

void Grid3D::updateVertexBuffer() {
  uploadMesh(_vertices, _texCoordinates, getVertexCount(), _indices, getIndexCount(), false);
}

void Grid3D::blit() {
  updateVertexBuffer();
  _drawCommand.init(0, _blendFunc);
  queueMesh();
}

// Runs as a renderer callback just before the mesh is drawn. afterBlit tests the same flag, so the
// flag must not change between the two, or the values put back would not be the ones saved for
// this draw.
void Grid3D::beforeBlit() {
  if (!_needDepthTestForBlit) return;
  Renderer* renderer = Director::getInstance()->getRenderer();
  _oldDepthTestValue = renderer->getDepthTest();
  _oldDepthWriteValue = renderer->getDepthWrite();
  renderer->setDepthTest(true);
  renderer->setDepthWrite(true);
}

void Grid3D::afterBlit() {
  if (!_needDepthTestForBlit) return;
  Renderer* renderer = Director::getInstance()->getRenderer();
  renderer->setDepthTest(_oldDepthTestValue);
  renderer->setDepthWrite(_oldDepthWriteValue);
}

// Takes the deformed corners as the starting positions and uses up one pending reuse. The mesh
// itself does not move.
void Grid3D::reuse() {
  if (_reuseGrid <= 0) return;
  std::memcpy(_originalVertices, _vertices, static_cast<size_t>(getVertexCount()) * 3 * sizeof(float));
  --_reuseGrid;
}

}  // namespace engine
