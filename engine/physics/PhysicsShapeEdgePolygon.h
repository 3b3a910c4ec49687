// An edge shape of a closed outline: each point joins the next, the last the first.
#pragma once

#include <vector>

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeEdgePolygon : public PhysicsShape {
 public:
  static PhysicsShapeEdgePolygon* create(const Vec2* points, int count,
                                         const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                         float border = 1.0f);

  Vec2 getCenter() override;
  void updateScale() override;

  // The start point of each segment.
  std::vector<Vec2> getPoints() const;
  int getPointsCount() const { return static_cast<int>(_cpShapes.size()); }

 protected:
  friend class PhysicsShape;
  PhysicsShapeEdgePolygon() = default;
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, float border);
};

}  // namespace engine
