/*
 * Supplies a visibility rule that falls with distance from cell (0, 0); the inherited update
 * applies it to the tiles.
 */
#include "engine/2d/FadeOutBLTiles.h"

#include <cmath>

namespace engine {

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
  return createFade<FadeOutBLTiles>(duration, gridSize);
}

FadeOutBLTiles* FadeOutBLTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutBLTiles::tileVisibility(const Size& position, float time) {
  const float distance = position.width + position.height;
  // Avoids dividing by zero for cell (0, 0).
  if (distance == 0.0f) return 1.0f;
  return std::pow((_gridSize.width + _gridSize.height) * (1.0f - time) / distance, 6.0f);
}

}  // namespace engine
