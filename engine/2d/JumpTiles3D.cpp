/*
 * Drives the tiles of a grid up and down along z on a sine of the action's progress, with
 * neighbouring cells half a period apart like the colours of a chessboard. The settings are stored
 * once at initialisation, and every update computes the heights afresh from them.
 */
#include "engine/2d/JumpTiles3D.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int jumps, float amplitude) {
  return autoreleasedAfter(new (std::nothrow) JumpTiles3D(), [&](JumpTiles3D* made) {
    return made->initWithDuration(duration, gridSize, jumps, amplitude);
  });
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int jumps,
                                   float amplitude) {
  if (!GridAction::initWithDuration(duration, gridSize)) return false;
  _jumps = jumps;
  _amplitude = amplitude;
  _amplitudeRate = 1.0f;
  return true;
}

JumpTiles3D* JumpTiles3D::clone() const { return create(_duration, _gridSize, _jumps, _amplitude); }

void JumpTiles3D::update(float t) {
  constexpr float kPi = 3.14159274f;
  // Each jump spans 2 units of phase: with 3 jumps, t = 0.25 gives 1.5, so even tiles sit at minus
  // the amplitude and odd ones at plus.
  const float phase = t * static_cast<float>(_jumps) * 2.0f;
  const float even = std::sin(kPi * phase) * _amplitude * _amplitudeRate;
  const float odd = std::sin(kPi * (phase + 1.0f)) * _amplitude * _amplitudeRate;
  for (int x = 0; x < _gridSize.width; ++x) {
    for (int y = 0; y < _gridSize.height; ++y) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      moveTile(cell, Vec3(0.0f, 0.0f, (x + y) % 2 == 0 ? even : odd));
    }
  }
}

}  // namespace engine
