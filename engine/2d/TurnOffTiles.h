// Switches the tiles off one by one in a shuffled order; at the end all are
// off. The same seed gives the same order at every start.
#pragma once

#include "engine/2d/TileShuffle.h"
#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class TurnOffTiles : public TiledGrid3DAction {
 public:
  static TurnOffTiles* create(float duration, const Size& gridSize);
  // Seed −1: no reseeding, the order continues the action's own random sequence.
  static TurnOffTiles* create(float duration, const Size& gridSize, int seed);

  bool initWithDuration(float duration, const Size& gridSize, int seed);

  const std::vector<uint32_t>& getTilesOrder() const { return _shuffle.order(); }

  TurnOffTiles* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  int _seed = 0;
  uint32_t _tilesCount = 0;
  TileShuffle _shuffle;
};

}  // namespace engine
