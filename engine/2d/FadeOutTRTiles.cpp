/*
 * Recomputes every tile on each update from its visibility, which tileVisibility derives from
 * position and time. Subclasses change the direction of the fade by overriding that method, and
 * the way tiles shrink by overriding shrinkTile.
 */
#include "engine/2d/FadeOutTRTiles.h"

#include <cmath>

namespace engine {

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
  return createFade<FadeOutTRTiles>(duration, gridSize);
}

FadeOutTRTiles* FadeOutTRTiles::clone() const { return create(_duration, _gridSize); }

void FadeOutTRTiles::update(float t) {
  for (int x = 0; x < _gridSize.width; ++x) {
    for (int y = 0; y < _gridSize.height; ++y) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      const float visibility = tileVisibility(Size(cell.x, cell.y), t);
      if (visibility == 0.0f) {
        turnOffTile(cell);
      } else if (visibility < 1.0f) {
        shrinkTile(cell, visibility);
      } else {
        turnOnTile(cell);
      }
    }
  }
}

float FadeOutTRTiles::tileVisibility(const Size& position, float time) {
  const float nx = _gridSize.width * time;
  const float ny = _gridSize.height * time;
  // Nothing has been reached at time 0, and the division below would be by zero.
  if (nx + ny == 0.0f) return 1.0f;
  // On a 10 by 10 grid at time 0.5, cell (2, 3) gives (5 / 10)^6, about 0.016; cell (5, 5) gives
  // 1.
  return std::pow((position.width + position.height) / (nx + ny), 6.0f);
}

void FadeOutTRTiles::shrinkTile(const Vec2& position, float visibility) {
  // Starts from the original corners, so shrinking does not build up between updates.
  Quad3 coords = getOriginalTile(position);
  const Vec2 step = gridStep();
  const float sx = step.x * 0.5f * (1.0f - visibility);
  const float sy = step.y * 0.5f * (1.0f - visibility);
  coords.bl.x += sx;
  coords.bl.y += sy;
  coords.br.x -= sx;
  coords.br.y += sy;
  coords.tl.x += sx;
  coords.tl.y -= sy;
  coords.tr.x -= sx;
  coords.tr.y -= sy;
  setTile(position, coords);
}

}  // namespace engine
