// A solid circle shape.
#pragma once

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeCircle : public PhysicsShape {
 public:
  static PhysicsShapeCircle* create(float radius,
                                    const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                    const Vec2& offset = Vec2());
  static float calculateArea(float radius);
  // Moment about the body's origin, so an offset raises it; infinite mass gives an infinite
  // moment.
  static float calculateMoment(float mass, float radius, const Vec2& offset = Vec2());

  float calculateArea() override;
  float calculateDefaultMoment() override;
  Vec2 getOffset() override;
  void updateScale() override;

  // Read from the library shape, so it includes the scale applied so far.
  float getRadius() const;

 protected:
  // createShape is a template in the base class and needs this to reach the protected constructor
  // and init.
  friend class PhysicsShape;
  PhysicsShapeCircle() = default;
  bool init(float radius, const PhysicsMaterial& material, const Vec2& offset);
};

}  // namespace engine
