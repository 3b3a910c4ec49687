// An edge shape of the four sides of a box around its offset.
#pragma once

#include <vector>

#include "engine/math/Size.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeEdgeBox : public PhysicsShape {
 public:
  static PhysicsShapeEdgeBox* create(const Size& size,
                                     const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                     float border = 0.0f, const Vec2& offset = Vec2());

  Vec2 getOffset() override { return getCenter(); }
  Vec2 getCenter() override;
  void updateScale() override;

  // The start point of each side.
  std::vector<Vec2> getPoints() const;
  int getPointsCount() const { return static_cast<int>(_cpShapes.size()); }

 protected:
  friend class PhysicsShape;
  PhysicsShapeEdgeBox() = default;
  bool init(const Size& size, const PhysicsMaterial& material, float border, const Vec2& offset);
};

}  // namespace engine
