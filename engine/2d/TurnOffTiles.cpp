/*
 * Turns off a growing share of a shuffled tile list as time advances. startWithTarget() must run
 * before update(), since it builds the order and the count; until then the count is 0 and no tile
 * is touched.
 */
#include "engine/2d/TurnOffTiles.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) {
  return create(duration, gridSize, 0);
}

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, int seed) {
  return autoreleasedAfter(new (std::nothrow) TurnOffTiles(), [&](TurnOffTiles* made) {
    return made->initWithDuration(duration, gridSize, seed);
  });
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, int seed) {
  if (!GridAction::initWithDuration(duration, gridSize)) return false;
  _seed = seed;
  return true;
}

TurnOffTiles* TurnOffTiles::clone() const { return create(_duration, _gridSize, _seed); }

void TurnOffTiles::startWithTarget(Node* target) {
  TiledGrid3DAction::startWithTarget(target);
  _tilesCount = static_cast<uint32_t>(_shuffle.shuffle(_gridSize, _seed).size());
}

void TurnOffTiles::update(float t) {
  // Truncated, so a tile goes off only when its full share of time has passed: with 12 tiles, t =
  // 0.5 gives 6 and t = 0.99 gives 11.
  const auto turnedOff = static_cast<uint32_t>(t * static_cast<float>(_tilesCount));
  const auto rows = static_cast<uint32_t>(_gridSize.height);
  const std::vector<uint32_t>& order = _shuffle.order();
  // Every tile is set on each step, so t may jump or run backwards.
  for (uint32_t i = 0; i < _tilesCount && i < order.size(); ++i) {
    const uint32_t k = order[i];
    // Numbers fill one column before the next: with 4 rows, k = 6 is column 1, row 2.
    const Vec2 cell(static_cast<float>(k / rows), static_cast<float>(k % rows));
    if (i < turnedOff) {
      turnOffTile(cell);
    } else {
      turnOnTile(cell);
    }
  }
}

}  // namespace engine
