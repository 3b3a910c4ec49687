// A grid action on a continuous mesh (Grid3D): vertex (x, y) of the
// (columns + 1) × (rows + 1) vertices is read and written by position.
#pragma once

#include "engine/2d/GridAction.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Grid3DAction : public GridAction {
 public:
  GridBase* createGrid() override;

  // A zero vertex, and no write, when the target has no mesh.
  Vec3 getVertex(const Vec2& position) const;
  Vec3 getOriginalVertex(const Vec2& position) const;
  void setVertex(const Vec2& position, const Vec3& vertex);
  Rect getGridRect() const;

 protected:
  Grid3DAction() = default;

  bool canDeform(const GridBase* grid) const override;
};

}  // namespace engine
