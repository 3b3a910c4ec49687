// The shuffled order of a tiled grid's tiles for the actions that move or
// switch off tiles in random order. Each action has a generator of its own,
// so seeding it for a repeatable order leaves every other user of random
// numbers in the process undisturbed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Size.h"

namespace engine {

class TileShuffle {
 public:
  // The seed -1 asks for no reseeding: the order then continues the
  // generator's sequence, which starts from a seed of the system's entropy.
  static constexpr int32_t kNoSeed = -1;

  TileShuffle();

  // The tile indices 0 … columns × rows − 1 of the grid size, shuffled; with
  // a seed other than -1 the generator is reseeded first, so the same seed
  // gives the same order at every start.
  const std::vector<uint32_t>& shuffle(const Size& gridSize, int32_t seed);
  const std::vector<uint32_t>& order() const { return _order; }

 private:
  std::mt19937 _generator;
  std::vector<uint32_t> _order;
};

}  // namespace engine
