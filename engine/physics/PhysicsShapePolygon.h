// A solid convex polygon shape; the library keeps the convex hull of the points.
#pragma once

#include <vector>

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapePolygon : public PhysicsShape {
 public:
  static PhysicsShapePolygon* create(const Vec2* points, int count,
                                     const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2(), float radius = 0.0f);
  static float calculateArea(const Vec2* points, int count);
  static float calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset = Vec2(),
                               float radius = 0.0f);

  float calculateArea() override;
  float calculateDefaultMoment() override;
  Vec2 getCenter() override;
  void updateScale() override;

  // Read from the library polygon, so they follow scaling.
  Vec2 getPoint(int index) const;
  std::vector<Vec2> getPoints() const;
  int getPointsCount() const;

 protected:
  friend class PhysicsShape;
  PhysicsShapePolygon() = default;
  bool init(const Vec2* points, int count, const PhysicsMaterial& material, const Vec2& offset, float radius);
};

}  // namespace engine
