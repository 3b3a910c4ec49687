// How a sprite turns its texture rectangle, content size, trim offset, flips
// and stretch settings into vertices: quads for the plain and batched modes,
// a 4 x 4 vertex grid for nine-slice stretching.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

namespace {

constexpr int kGridVertices = 16;
// Nine cells of two triangles, three indices each: 9 * 2 * 3 = 54.
constexpr int kGridIndices = 54;

// A size of 0 divided by 0 gives NaN, which std::max would pass through because comparing with NaN
// is false; hence the separate test. Negative factors become 0, so a part shrinks to nothing
// instead of turning inside out.
float clampStretch(float factor) { return std::isnan(factor) ? 0.0f : std::max(factor, 0.0f); }

// The grid's base vertex for a corner cell (0, 2, 6 or 8): grid vertex 4r + c
// sits at column line c and row line r.
int cornerBase(int cell) { return 4 * cell / 3; }

}  // namespace

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  _rectRotated = rotated;
  // The base class version is called on purpose: Sprite::setContentSize would rebuild the vertices
  // here, while the old rectangle is still in place. Stretch factor and vertices are worked out
  // once, at the end, from the complete new state.
  Node::setContentSize(untrimmedSize);
  _untrimmedContentSize = untrimmedSize;
  setVertexRect(rect);
  updateStretchFactor();
  updatePoly();
}

void Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  // The factor must come first, since updatePoly reads it for the vertex positions.
  updateStretchFactor();
  updatePoly();
}

void Sprite::setTextureCoords(const Rect& rect) { setTextureCoords(rect, &_quad); }

void Sprite::setTextureCoords(const Rect& rectInPoints, V3F_C4B_T2F_Quad* outQuad) {
  Texture2D* texture = _renderMode == RenderMode::QUAD_BATCHNODE
                           ? (_textureAtlas != nullptr ? _textureAtlas->getTexture() : nullptr)
                           : _texture;
  // Without a texture there is no size to divide by, so the quad keeps the coordinates it had.
  if (texture == nullptr) return;
  const float scale = Director::getInstance()->getContentScaleFactor();
  const Rect rect(rectInPoints.origin * scale, rectInPoints.size * scale);
  const auto wide = static_cast<float>(texture->getPixelsWide());
  const auto high = static_cast<float>(texture->getPixelsHigh());
  // The rectangle's size is that of the upright image. A rotated 30 x 20 image covers 20 across
  // and 30 down in the texture, so the extents swap.
  const float extentX = _rectRotated ? rect.size.height : rect.size.width;
  const float extentY = _rectRotated ? rect.size.width : rect.size.height;
  const float left = rect.origin.x / wide;
  const float right = (rect.origin.x + extentX) / wide;
  const float top = rect.origin.y / high;
  const float bottom = (rect.origin.y + extentY) / high;
  if (!_rectRotated) {
    const float l = _flippedX ? right : left, r = _flippedX ? left : right;
    const float t = _flippedY ? bottom : top, b = _flippedY ? top : bottom;
    // Texture y grows downwards and sprite y upwards, so the bottom vertices take the larger y. A
    // 30 x 40 rectangle at (10, 20) in a 100 x 100 texture, at scale 1, gives the bottom-left
    // vertex (0.1, 0.6) and the top-right one (0.4, 0.2).
    outQuad->bl.texCoords = {l, b};
    outQuad->br.texCoords = {r, b};
    outQuad->tl.texCoords = {l, t};
    outQuad->tr.texCoords = {r, t};
  } else {
    // The image lies turned a quarter in the texture: its x runs down the
    // texture's rows and its y along the texture's columns.
    const float l = _flippedY ? right : left, r = _flippedY ? left : right;
    // With the axes exchanged, a horizontal flip swaps the texture's top and bottom, and a
    // vertical flip its left and right.
    const float t = _flippedX ? bottom : top, b = _flippedX ? top : bottom;
    outQuad->bl.texCoords = {l, t};
    outQuad->br.texCoords = {l, b};
    outQuad->tl.texCoords = {r, t};
    outQuad->tr.texCoords = {r, b};
  }
}

void Sprite::setVertexCoords(const Rect& rect, V3F_C4B_T2F_Quad* outQuad) {
  // The offset places the trimmed image inside its untrimmed size, and a flip mirrors it. With 60
  // of 100 units left in width and an offset of 5, the left margin is 20 + 5 = 25, or 20 - 5 = 15
  // when flipped in x.
  Vec2 offset = _unflippedOffsetPositionFromCenter;
  if (_flippedX) offset.x = -offset.x;
  if (_flippedY) offset.y = -offset.y;
  _offsetPosition.x = (_untrimmedContentSize.width - _rect.size.width) * 0.5f + offset.x;
  _offsetPosition.y = (_untrimmedContentSize.height - _rect.size.height) * 0.5f + offset.y;
  if (_renderMode == RenderMode::QUAD_BATCHNODE) {
    // The batch works the positions out when it next updates the transform.
    setDirty(true);
    return;
  }
  // A plain quad scales its trimmed margins along with the image. Nine-slice keeps them at their
  // own size, which updateStretchFactor allows for by subtracting them from the content size.
  if (_renderMode == RenderMode::QUAD) {
    _offsetPosition.x *= _stretchFactor.x;
    _offsetPosition.y *= _stretchFactor.y;
  }
  const float x1 = rect.origin.x + _offsetPosition.x;
  const float y1 = rect.origin.y + _offsetPosition.y;
  const float x2 = x1 + rect.size.width;
  const float y2 = y1 + rect.size.height;
  outQuad->bl.vertices = Vec3(x1, y1, 0);
  outQuad->br.vertices = Vec3(x2, y1, 0);
  outQuad->tl.vertices = Vec3(x1, y2, 0);
  outQuad->tr.vertices = Vec3(x2, y2, 0);
}

// Works out how far the stretchable part is scaled: the whole image for a plain quad, the centre
// cell alone for nine-slice. In the other modes the previous factor is kept.
void Sprite::updateStretchFactor() {
  const Size& size = _contentSize;
  Vec2 factor = _stretchFactor;
  if (_renderMode == RenderMode::QUAD) {
    factor = Vec2(size.width / _untrimmedContentSize.width, size.height / _untrimmedContentSize.height);
  } else if (_renderMode == RenderMode::SLICE9) {
    // What remains of the content size after the trimmed margin and both borders is divided by the
    // centre's own size. For content 200, untrimmed 100, rectangle 80 and a centre from 0.25 with
    // width 0.5: 200 - 20 - 20 - 20 = 140, over 40, gives 3.5.
    const Size& q = _rect.size;
    const Rect& c = _centerRectNormalized;
    // Single precision, left to right, so results match to the last bit.
    factor.x = ((size.width - (_untrimmedContentSize.width - q.width)) - q.width * c.origin.x -
                q.width * (1 - c.origin.x - c.size.width)) /
               (q.width * c.size.width);
    factor.y = ((size.height - (_untrimmedContentSize.height - q.height)) - q.height * c.origin.y -
                q.height * (1 - c.origin.y - c.size.height)) /
               (q.height * c.size.height);
  }
  // Content smaller than margin and borders gives a negative factor, which becomes 0: the centre
  // cell vanishes and rebuildNineSlice shrinks the borders if needed.
  _stretchFactor = Vec2(clampStretch(factor.x), clampStretch(factor.y));
}

// Brings the mesh in line with the rectangle, sizes, flips and stretch factor. It reads
// _stretchFactor without computing it, so callers that change a size or the mode run
// updateStretchFactor first. A polygon mesh is left as it is.
void Sprite::updatePoly() {
  switch (_renderMode) {
    case RenderMode::POLYGON:
      return;
    case RenderMode::SLICE9:
      noteSceneChanged();
      rebuildNineSlice();
      return;
    default:
      break;
  }
  Rect vertexRect;
  if (_stretchEnabled) {
    vertexRect = Rect(0, 0, _rect.size.width * _stretchFactor.x, _rect.size.height * _stretchFactor.y);
  } else {
    // The unscaled image, centred in the content size.
    vertexRect = Rect((_contentSize.width - _untrimmedContentSize.width) * 0.5f,
                      (_contentSize.height - _untrimmedContentSize.height) * 0.5f, _rect.size.width,
                      _rect.size.height);
  }
  // Code that sets the same frame or rectangle again changes nothing drawn.
  const V3F_C4B_T2F_Quad before = _quad;
  setTextureCoords(_rect, &_quad);
  setVertexCoords(vertexRect, &_quad);
  // The whole quad is compared byte by byte. In batch mode setVertexCoords leaves the positions
  // alone and marks the sprite dirty, so there only the texture coordinates can differ.
  if (std::memcmp(&before, &_quad, sizeof(_quad)) != 0) noteLookChanged();
  _polyInfo.setQuad(&_quad);
}

// Cuts the rectangle into nine texture cells, numbered row by row from the bottom-left, lays out
// nine matching vertex cells, and writes the result into the 4 x 4 grid. The grid must have been
// allocated, and the stretch factor must be current.
void Sprite::rebuildNineSlice() {
  const Rect& q = _rect;
  const float cx = _centerRectNormalized.origin.x, cy = _centerRectNormalized.origin.y;
  const float cw = _centerRectNormalized.size.width, ch = _centerRectNormalized.size.height;
  Rect textureCells[9];
  if (!_rectRotated) {
    const float left = cx * q.size.width, centre = cw * q.size.width, right = (1 - cx - cw) * q.size.width;
    const float bottom = cy * q.size.height, middle = ch * q.size.height, top = (1 - cy - ch) * q.size.height;
    const float x0 = q.origin.x, x1 = x0 + left, x2 = x1 + centre;
    // Texture rows run downwards: the top row of cells starts at the rect's origin.
    const float y0 = q.origin.y, y1 = y0 + top, y2 = y1 + middle;
    const float xs[3] = {x0, x1, x2}, widths[3] = {left, centre, right};
    // The rows are listed in reverse so that row 0 is the bottom one, matching the stored centre
    // rectangle, whose y is measured from the bottom.
    const float ys[3] = {y2, y1, y0}, heights[3] = {bottom, middle, top};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        textureCells[row * 3 + column] = Rect(xs[column], ys[row], widths[column], heights[row]);
      }
    }
  } else {
    // Along the turned region, texture x follows the sprite's rows from the
    // bottom and texture y its columns from the left.
    const float left = cy * q.size.height, centre = ch * q.size.height, right = (1 - cy - ch) * q.size.height;
    // These names follow the texture's axes: the first span downwards is the sprite's left column,
    // so top comes from cx and bottom from the right border.
    const float bottom = (1 - cx - cw) * q.size.width, middle = cw * q.size.width, top = cx * q.size.width;
    const float x0 = q.origin.x, x1 = x0 + left, x2 = x1 + centre;
    const float y0 = q.origin.y, y1 = y0 + top, y2 = y1 + middle;
    const float xs[3] = {x0, x1, x2}, lefts[3] = {left, centre, right};
    const float ys[3] = {y0, y1, y2}, tops[3] = {top, middle, bottom};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        // Width and height are given as for the upright image, because setTextureCoords swaps them
        // again for a rotated rectangle.
        textureCells[row * 3 + column] = Rect(xs[row], ys[column], tops[column], lefts[row]);
      }
    }
  }

  const Size& content = _contentSize;
  float l = cx * q.size.width, r = (1 - cx - cw) * q.size.width;
  float b = cy * q.size.height, t = (1 - cy - ch) * q.size.height;
  // Borders that no longer fit share the size equally, whatever their proportion: 30 and 10 in a
  // content width of 20 become 10 and 10.
  if (content.width < l + r) l = r = content.width / 2;
  if (content.height < b + t) b = t = content.height / 2;
  const float centreWidth = cw * q.size.width * _stretchFactor.x;
  const float centreHeight = ch * q.size.height * _stretchFactor.y;
  // A flip lays the columns out from the other side. With borders 10 and 5 and a centre of 20, the
  // columns start at 0, 10 and 30, but flipped at 25, 5 and 0. The picture within each cell is
  // mirrored by setTextureCoords.
  const float columnX[3] = {_flippedX ? r + centreWidth : 0, _flippedX ? r : l,
                            _flippedX ? 0 : l + centreWidth};
  const float columnWidth[3] = {l, centreWidth, r};
  const float rowY[3] = {_flippedY ? t + centreHeight : 0, _flippedY ? t : b,
                         _flippedY ? 0 : b + centreHeight};
  const float rowHeight[3] = {b, centreHeight, t};

  // Starting from the sprite's quad carries its colours into the grid, since the two calls below
  // write only texture coordinates and positions.
  V3F_C4B_T2F_Quad working = _quad;
  for (int cell = 0; cell < 9; ++cell) {
    const int row = cell / 3, column = cell % 3;
    setTextureCoords(textureCells[cell], &working);
    setVertexCoords(Rect(columnX[column], rowY[row], columnWidth[column], rowHeight[row]), &working);
    storeCornerQuad(cell, working);
  }
  // The mesh is given the sprite's own buffers, so it has to be pointed elsewhere before
  // freeNineSlice runs.
  TrianglesCommand::Triangles triangles;
  triangles.verts = _trianglesVertex;
  triangles.indices = _trianglesIndex;
  triangles.vertCount = kGridVertices;
  triangles.indexCount = kGridIndices;
  _polyInfo.setTriangles(triangles);
}

// Stores a cell's four vertices in the grid. The four corner cells together cover all 16 vertices,
// and the other five cells share those, so they are skipped.
void Sprite::storeCornerQuad(int cellIndex, const V3F_C4B_T2F_Quad& quad) {
  if (_trianglesVertex == nullptr) return;
  if (cellIndex != 0 && cellIndex != 2 && cellIndex != 6 && cellIndex != 8) return;
  // A flipped sprite shows each corner cell in the mirrored corner.
  int target = cellIndex;
  // Keeps the grid in left-to-right, bottom-to-top order, so the fixed index list still fits.
  // Flipped in x, cell 0 goes to 2; flipped in both, it goes on to 8.
  if (_flippedX) target = target % 3 == 0 ? target + 2 : target - 2;
  if (_flippedY) target = target > 2 ? target - 6 : target + 6;
  // Integer division turns cells 0, 2, 6 and 8 into base vertices 0, 2, 8 and 10; adding 4 moves
  // up one row of the grid.
  const int base = cornerBase(target);
  _trianglesVertex[base] = quad.bl;
  _trianglesVertex[base + 1] = quad.br;
  _trianglesVertex[base + 4] = quad.tl;
  _trianglesVertex[base + 5] = quad.tr;
}

// Overwrites both pointers without freeing them, so it may run only when no grid is held, as on
// the switch into SLICE9. The indices are filled once here, as they do not depend on sizes or
// flips.
void Sprite::allocateNineSlice() {
  _trianglesVertex = static_cast<V3F_C4B_T2F*>(std::calloc(kGridVertices, sizeof(V3F_C4B_T2F)));
  _trianglesIndex = static_cast<unsigned short*>(std::malloc(kGridIndices * sizeof(unsigned short)));
  // Cells from the bottom-left, row by row; each as the triangles (top-left,
  // bottom-left, top-right) and (bottom-right, top-right, bottom-left).
  int next = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Row 1, column 2 has base 6 and yields the indices 10, 6, 11, 7, 11, 6.
      const auto base = static_cast<unsigned short>(4 * row + column);
      const unsigned short cell[6] = {
          static_cast<unsigned short>(base + 4), base,
          static_cast<unsigned short>(base + 5), static_cast<unsigned short>(base + 1),
          static_cast<unsigned short>(base + 5), base};
      for (unsigned short index : cell) _trianglesIndex[next++] = index;
    }
  }
}

void Sprite::freeNineSlice() {
  std::free(_trianglesVertex);
  std::free(_trianglesIndex);
  // Null pointers make storeCornerQuad do nothing and a repeated call harmless.
  _trianglesVertex = nullptr;
  _trianglesIndex = nullptr;
}

// Takes the centre with y measured from the top and stores it measured from the bottom: y 0.2 with
// height 0.3 is kept as 0.5. The centre also picks the mode: the full rectangle means a plain
// quad, anything else nine-slice.
void Sprite::setCenterRectNormalized(const Rect& rectTopLeft) {
  if (_renderMode != RenderMode::QUAD && _renderMode != RenderMode::SLICE9) return;
  const Rect rect(rectTopLeft.origin.x, 1 - rectTopLeft.origin.y - rectTopLeft.size.height,
                  rectTopLeft.size.width, rectTopLeft.size.height);
  if (rect.equals(_centerRectNormalized)) return;
  _centerRectNormalized = rect;
  if (rect.equals(Rect(0, 0, 1, 1))) {
    _renderMode = RenderMode::QUAD;
    // The mesh must not point at the grid about to be freed.
    _polyInfo.setQuad(&_quad);
    freeNineSlice();
  } else if (_renderMode != RenderMode::SLICE9) {
    _renderMode = RenderMode::SLICE9;
    allocateNineSlice();
  }
  // The factor's formula depends on the mode, so it is computed after the switch.
  updateStretchFactor();
  updatePoly();
  updateColor();
}

Rect Sprite::getCenterRectNormalized() const {
  const Rect& c = _centerRectNormalized;
  return {c.origin.x, 1 - c.origin.y - c.size.height, c.size.width, c.size.height};
}

// Takes the centre in the units of the texture rectangle: (20, 10, 40, 20) in an 80 x 40 rectangle
// becomes (0.25, 0.25, 0.5, 0.5).
void Sprite::setCenterRect(const Rect& rect) {
  if (_renderMode != RenderMode::QUAD && _renderMode != RenderMode::SLICE9) return;
  if (_untrimmedContentSize.equals(Size::ZERO)) return;
  const Size& q = _rect.size;
  setCenterRectNormalized(Rect(rect.origin.x / q.width, rect.origin.y / q.height, rect.size.width / q.width,
                               rect.size.height / q.height));
}

Rect Sprite::getCenterRect() const {
  Rect rect = getCenterRectNormalized();
  const Size& q = _rect.size;
  return {rect.origin.x * q.width, rect.origin.y * q.height, rect.size.width * q.width,
          rect.size.height * q.height};
}

void Sprite::setStretchEnabled(bool enabled) {
  if (_stretchEnabled == enabled) return;
  _stretchEnabled = enabled;
  if (!enabled) setCenterRectNormalized(Rect(0, 0, 1, 1));
  // Needed even after the reset above, which returns early when the centre already is the full
  // rectangle.
  updateStretchFactor();
  updatePoly();
}

}  // namespace engine
