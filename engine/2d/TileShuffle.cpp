#include "engine/2d/TileShuffle.h"

#include <utility>

namespace engine {

TileShuffle::TileShuffle() : _generator(std::random_device{}()) {}

const std::vector<uint32_t>& TileShuffle::shuffle(const Size& gridSize, int32_t seed) {
  if (seed != kNoSeed) _generator.seed(static_cast<std::mt19937::result_type>(seed));
  const float tiles = gridSize.width * gridSize.height;
  const uint32_t count = tiles > 0.0f ? static_cast<uint32_t>(tiles) : 0u;
  _order.resize(count);
  for (uint32_t i = 0; i < count; ++i) _order[i] = i;
  // One draw per tile, last place first, each swapped with an earlier or the same place.
  for (uint32_t i = count; i-- > 0;) {
    const uint32_t j = static_cast<uint32_t>(_generator() % (i + 1u));
    std::swap(_order[i], _order[j]);
  }
  return _order;
}

}  // namespace engine
