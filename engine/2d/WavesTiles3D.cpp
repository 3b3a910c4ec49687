/*
 * Moves each tile up and down as a flat piece, with a sine that depends on time and on the tile's
 * position. update() starts from the original tile on every step, so offsets never add up and the
 * result depends on t alone.
 */
#include "engine/2d/WavesTiles3D.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves,
                                   float amplitude) {
  return autoreleasedAfter(new (std::nothrow) WavesTiles3D(), [&](WavesTiles3D* made) {
    return made->initWithDuration(duration, gridSize, waves, amplitude);
  });
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves,
                                    float amplitude) {
  if (!GridAction::initWithDuration(duration, gridSize)) return false;
  _waves = waves;
  _amplitude = amplitude;
  _amplitudeRate = 1.0f;
  return true;
}

WavesTiles3D* WavesTiles3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void WavesTiles3D::update(float t) {
  constexpr float kPi = 3.14159274f;
  for (int x = 0; x < _gridSize.width; ++x) {
    for (int y = 0; y < _gridSize.height; ++y) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      Quad3 coords = getOriginalTile(cell);
      // Time contributes _waves full cycles over the action; position adds 0.01 radian per unit of
      // x + y. With one wave, t = 0.25 and a corner at (0, 0), the sine is 1 and z equals the
      // scaled amplitude.
      const float z =
          std::sin(t * kPi * static_cast<float>(_waves) * 2.0f + (coords.bl.y + coords.bl.x) * 0.01f) *
          _amplitude * _amplitudeRate;
      // One z for all four corners keeps the tile level.
      coords.bl.z = z;
      coords.br.z = z;
      coords.tl.z = z;
      coords.tr.z = z;
      setTile(cell, coords);
    }
  }
}

}  // namespace engine
