// A grid action on a mesh of separate tiles (TiledGrid3D): tile (x, y) is
// read and written as four corners by its column and row.
#pragma once

#include "engine/2d/GridAction.h"
#include "engine/2d/Quad3.h"
#include "engine/math/Vec2.h"

namespace engine {

class TiledGrid3DAction : public GridAction {
 public:
  // A tiled grid action whose updates change nothing.
  static TiledGrid3DAction* create(float duration, const Size& gridSize);

  GridBase* createGrid() override;
  void update(float /*t*/) override {}

  // A zero quad, and no write, when the target has no tiled grid.
  Quad3 getTile(const Vec2& position) const;
  Quad3 getOriginalTile(const Vec2& position) const;
  void setTile(const Vec2& position, const Quad3& coords);
  // The tile back to its undeformed place, and a tile of zeros that draws nothing.
  void turnOnTile(const Vec2& position) { setTile(position, getOriginalTile(position)); }
  void turnOffTile(const Vec2& position) { setTile(position, Quad3{}); }
  // Writes the undeformed tile moved as a whole by the offset.
  void moveTile(const Vec2& position, const Vec3& offset);

 protected:
  TiledGrid3DAction() = default;

  bool canDeform(const GridBase* grid) const override;
  // The size of one tile in grid pixels; zero without a grid.
  Vec2 gridStep() const;
};

}  // namespace engine
