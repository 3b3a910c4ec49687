/*
 * A successful init clears _once; the first update after that passes the grid size and range to
 * shakeTiles and sets the flag, so later updates leave the corners alone.
 */
#include "engine/2d/ShatteredTiles3D.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/ShakyTiles3D.h"

namespace engine {

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
  return autoreleasedAfter(new (std::nothrow) ShatteredTiles3D(), [&](ShatteredTiles3D* made) {
    return made->initWithDuration(duration, gridSize, range, shatterZ);
  });
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
  if (!GridAction::initWithDuration(duration, gridSize)) return false;
  _once = false;
  _range = range;
  _shatterZ = shatterZ;
  return true;
}

// Going through create gives the copy a clear flag, so it draws its own offsets.
ShatteredTiles3D* ShatteredTiles3D::clone() const { return create(_duration, _gridSize, _range, _shatterZ); }

void ShatteredTiles3D::update(float /*t*/) {
  if (_once) return;
  shakeTiles(this, _gridSize, _range, _shatterZ);
  _once = true;
}

}  // namespace engine
