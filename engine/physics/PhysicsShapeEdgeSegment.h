// An edge shape of one line segment; edges have infinite mass and moment.
#pragma once

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeEdgeSegment : public PhysicsShape {
 public:
  static PhysicsShapeEdgeSegment* create(const Vec2& a, const Vec2& b,
                                         const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                         float border = 1.0f);

  Vec2 getCenter() override;
  void updateScale() override;

  Vec2 getPointA() const;
  Vec2 getPointB() const;

 protected:
  friend class PhysicsShape;
  PhysicsShapeEdgeSegment() = default;
  bool init(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border);
};

}  // namespace engine
