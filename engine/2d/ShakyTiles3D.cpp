#include "engine/2d/ShakyTiles3D.h"

#include <cstdlib>
#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

namespace {

float randomOffset(int range) {
  return range < 1 ? 0.0f : static_cast<float>(std::rand() % (range * 2) - range);
}

}  // namespace

void shakeTiles(TiledGrid3DAction* action, const Size& gridSize, int range, bool withZ) {
  for (int x = 0; x < gridSize.width; ++x) {
    for (int y = 0; y < gridSize.height; ++y) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      Quad3 coords = action->getOriginalTile(cell);
      Vec3* corners[4] = {&coords.bl, &coords.br, &coords.tl, &coords.tr};
      for (Vec3* corner : corners) corner->x += randomOffset(range);
      for (Vec3* corner : corners) corner->y += randomOffset(range);
      if (withZ) {
        for (Vec3* corner : corners) corner->z += randomOffset(range);
      }
      action->setTile(cell, coords);
    }
  }
}

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
  return autoreleasedAfter(new (std::nothrow) ShakyTiles3D(), [&](ShakyTiles3D* made) {
    return made->initWithDuration(duration, gridSize, range, shakeZ);
  });
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
  if (!GridAction::initWithDuration(duration, gridSize)) return false;
  _range = range;
  _shakeZ = shakeZ;
  return true;
}

ShakyTiles3D* ShakyTiles3D::clone() const { return create(_duration, _gridSize, _range, _shakeZ); }

void ShakyTiles3D::update(float /*t*/) { shakeTiles(this, _gridSize, _range, _shakeZ); }

}  // namespace engine
