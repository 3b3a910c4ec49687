/*
 * Gives tile effects access to the running grid by column and row. Each access fetches the current
 * grid and casts it to TiledGrid3D, so a missing grid or one of another kind is ignored rather
 * than misread. createGrid supplies the matching mesh, and canDeform accepts just that kind.
 */
#include "engine/2d/TiledGrid3DAction.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/TiledGrid3D.h"

namespace engine {

namespace {

// The cast gives null for a null grid as well as for another kind, so callers need a single check.
TiledGrid3D* tilesOf(GridBase* grid) { return dynamic_cast<TiledGrid3D*>(grid); }

}  // namespace

TiledGrid3DAction* TiledGrid3DAction::create(float duration, const Size& gridSize) {
  return autoreleasedAfter(new (std::nothrow) TiledGrid3DAction(), [&](TiledGrid3DAction* made) {
    return made->initWithDuration(duration, gridSize);
  });
}

GridBase* TiledGrid3DAction::createGrid() {
  return TiledGrid3D::create(_gridSize, _gridNodeTarget->getGridRect());
}

bool TiledGrid3DAction::canDeform(const GridBase* grid) const {
  return dynamic_cast<const TiledGrid3D*>(grid) != nullptr;
}

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
  TiledGrid3D* tiles = tilesOf(currentGrid());
  return tiles != nullptr ? tiles->getTile(position) : Quad3{};
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
  TiledGrid3D* tiles = tilesOf(currentGrid());
  return tiles != nullptr ? tiles->getOriginalTile(position) : Quad3{};
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& coords) {
  if (TiledGrid3D* tiles = tilesOf(currentGrid())) tiles->setTile(position, coords);
}

// Starts from the original tile, so offsets do not add up: moving by 5 and then by 8 leaves the
// tile 8 from its place, not 13.
void TiledGrid3DAction::moveTile(const Vec2& position, const Vec3& offset) {
  Quad3 coords = getOriginalTile(position);
  for (Vec3* corner : {&coords.bl, &coords.br, &coords.tl, &coords.tr}) {
    corner->x += offset.x;
    corner->y += offset.y;
    corner->z += offset.z;
  }
  setTile(position, coords);
}

Vec2 TiledGrid3DAction::gridStep() const {
  GridBase* grid = currentGrid();
  return grid != nullptr ? grid->getStep() : Vec2::ZERO;
}

}  // namespace engine
