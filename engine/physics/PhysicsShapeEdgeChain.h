// An edge shape of an open chain of segments through its points.
#pragma once

#include <vector>

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeEdgeChain : public PhysicsShape {
 public:
  static PhysicsShapeEdgeChain* create(const Vec2* points, int count,
                                       const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       float border = 1.0f);

  Vec2 getCenter() override;
  void updateScale() override;

  // The start point of each segment and the end of the last.
  std::vector<Vec2> getPoints() const;
  int getPointsCount() const { return static_cast<int>(_cpShapes.size()) + 1; }

 protected:
  friend class PhysicsShape;
  PhysicsShapeEdgeChain() = default;
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, float border);
};

}  // namespace engine
