/*
 * Connects grid actions to the Grid3D mesh of their target. The grid is looked up and its type
 * checked on every access, so replacing it while the action runs leaves no stale pointer here.
 */
#include "engine/2d/Grid3DAction.h"

#include "engine/2d/Grid3D.h"
#include "engine/2d/NodeGrid.h"

namespace engine {

namespace {

// The cast gives null both for a missing grid and for one of another kind, so callers need a
// single check.
Grid3D* meshOf(GridBase* grid) { return dynamic_cast<Grid3D*>(grid); }

}  // namespace

// Needs a NodeGrid target; startWithTarget returns before this call when there is none.
GridBase* Grid3DAction::createGrid() { return Grid3D::create(_gridSize, _gridNodeTarget->getGridRect()); }

bool Grid3DAction::canDeform(const GridBase* grid) const {
  return dynamic_cast<const Grid3D*>(grid) != nullptr;
}

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
  Grid3D* mesh = meshOf(currentGrid());
  return mesh != nullptr ? mesh->getVertex(position) : Vec3();
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
  Grid3D* mesh = meshOf(currentGrid());
  return mesh != nullptr ? mesh->getOriginalVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
  if (Grid3D* mesh = meshOf(currentGrid())) mesh->setVertex(position, vertex);
}

Rect Grid3DAction::getGridRect() const {
  GridBase* grid = currentGrid();
  return grid != nullptr ? grid->getGridRect() : Rect();
}

}  // namespace engine
