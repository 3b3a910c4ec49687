#include "engine/2d/FadeOutDownTiles.h"

#include <cmath>

namespace engine {

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
  return createFade<FadeOutDownTiles>(duration, gridSize);
}

FadeOutDownTiles* FadeOutDownTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutDownTiles::tileVisibility(const Size& position, float time) {
  // Row 0 counts as a tenth of a row away, so it is the last to go.
  const float distance = position.height > 0.0f ? position.height : 0.1f;
  return std::pow(_gridSize.height * (1.0f - time) / distance, 6.0f);
}

}  // namespace engine
