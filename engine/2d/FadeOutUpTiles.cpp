/*
 * Makes visibility depend on the row alone and squeezes tiles vertically, leaving the x
 * coordinates as they were.
 */
#include "engine/2d/FadeOutUpTiles.h"

#include <cmath>

namespace engine {

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
  return createFade<FadeOutUpTiles>(duration, gridSize);
}

FadeOutUpTiles* FadeOutUpTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutUpTiles::tileVisibility(const Size& position, float time) {
  const float reached = _gridSize.height * time;
  if (reached == 0.0f) return 1.0f;
  // With 10 rows at time 0.5, row 4 gives (4 / 5)^6, about 0.26, and rows from 5 up stay whole.
  return std::pow(position.height / reached, 6.0f);
}

void FadeOutUpTiles::shrinkTile(const Vec2& position, float visibility) {
  Quad3 coords = getOriginalTile(position);
  // Half the lost height comes off each edge, keeping the tile centred.
  const float sy = gridStep().y * 0.5f * (1.0f - visibility);
  coords.bl.y += sy;
  coords.br.y += sy;
  coords.tl.y -= sy;
  coords.tr.y -= sy;
  setTile(position, coords);
}

}  // namespace engine
