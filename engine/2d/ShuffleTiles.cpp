/*
 * Starting the action draws the shuffled order and records one entry per tile with its offset to
 * the destination. Each update scales that offset by t, and placeTile turns it from tiles into
 * pixels.
 */
#include "engine/2d/ShuffleTiles.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, int seed) {
  return autoreleasedAfter(new (std::nothrow) ShuffleTiles(), [&](ShuffleTiles* made) {
    return made->initWithDuration(duration, gridSize, seed);
  });
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, int seed) {
  if (!GridAction::initWithDuration(duration, gridSize)) return false;
  _seed = seed;
  return true;
}

ShuffleTiles* ShuffleTiles::clone() const { return create(_duration, _gridSize, _seed); }

void ShuffleTiles::startWithTarget(Node* target) {
  TiledGrid3DAction::startWithTarget(target);
  _tilesCount = static_cast<uint32_t>(_shuffle.shuffle(_gridSize, _seed).size());
  // Emptied first, so starting again does not append to the previous run's tiles.
  _tiles.clear();
  _tiles.reserve(_tilesCount);
  for (int x = 0; x < _gridSize.width; ++x) {
    for (int y = 0; y < _gridSize.height; ++y) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      _tiles.push_back({cell, cell, tileDelta(Size(cell.x, cell.y))});
    }
  }
}

// Cells are numbered column by column. In a grid of 4 columns and 3 rows, tile (1, 2) has index 1
// * 3 + 2 = 5; if order()[5] is 9, the destination is column 3, row 0, and the delta is (2, −2).
Size ShuffleTiles::tileDelta(const Size& position) const {
  const auto rows = static_cast<uint32_t>(_gridSize.height);
  const auto index = static_cast<uint32_t>(position.width * _gridSize.height + position.height);
  const uint32_t destination = _shuffle.order()[index];
  const auto column = static_cast<int>(destination / rows);
  const auto row = static_cast<int>(destination % rows);
  return Size(static_cast<float>(column - static_cast<int>(position.width)),
              static_cast<float>(row - static_cast<int>(position.height)));
}

void ShuffleTiles::placeTile(const Vec2& position, const ShuffleTile& tile) {
  const Vec2 step = gridStep();
  // Whole pixels, truncated towards zero.
  moveTile(position, Vec3(std::trunc(tile.position.x * step.x), std::trunc(tile.position.y * step.y), 0.0f));
}

void ShuffleTiles::update(float t) {
  size_t i = 0;
  for (int x = 0; x < _gridSize.width; ++x) {
    // Walks the cells in the order startWithTarget stored them, so i matches the cell; its bound
    // stops the loop when fewer tiles are stored.
    for (int y = 0; y < _gridSize.height && i < _tiles.size(); ++y, ++i) {
      ShuffleTile& tile = _tiles[i];
      // From here on position is an offset from the tile's own cell: a delta of (2, −2) gives (1,
      // −1) at t = 0.5.
      tile.position = Vec2(tile.delta.width * t, tile.delta.height * t);
      placeTile(Vec2(static_cast<float>(x), static_cast<float>(y)), tile);
    }
  }
}

}  // namespace engine
