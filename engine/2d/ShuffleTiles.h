// Slides every tile in a straight line from its own cell to the cell the
// shuffled order gives it, arriving at the end of the action. The same seed
// gives the same order at every start.
#pragma once

#include <vector>

#include "engine/2d/TileShuffle.h"
#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class ShuffleTiles : public TiledGrid3DAction {
 public:
  // One tile's way: where it is now and its offset, in whole tiles, to its destination.
  struct ShuffleTile {
    Vec2 position;
    Vec2 startPosition;
    Size delta;
  };

  // Seed −1: no reseeding, the order continues the action's own random sequence.
  static ShuffleTiles* create(float duration, const Size& gridSize, int seed);

  bool initWithDuration(float duration, const Size& gridSize, int seed);

  const std::vector<uint32_t>& getTilesOrder() const { return _shuffle.order(); }
  const std::vector<ShuffleTile>& getTiles() const { return _tiles; }

  ShuffleTiles* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Size tileDelta(const Size& position) const;
  void placeTile(const Vec2& position, const ShuffleTile& tile);

  int _seed = TileShuffle::kNoSeed;
  uint32_t _tilesCount = 0;
  TileShuffle _shuffle;
  std::vector<ShuffleTile> _tiles;
};

}  // namespace engine
