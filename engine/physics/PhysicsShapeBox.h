// A solid box shape: a four-cornered library polygon around its offset.
#pragma once

#include "engine/math/Size.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsShapeBox : public PhysicsShape {
 public:
  static PhysicsShapeBox* create(const Size& size,
                                 const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                 const Vec2& offset = Vec2(), float radius = 0.0f);

  float calculateArea() override;
  float calculateDefaultMoment() override;
  Vec2 getOffset() override { return getCenter(); }
  Vec2 getCenter() override;
  void updateScale() override;

  // Read from the library polygon, so it follows scaling.
  Size getSize() const;

 protected:
  friend class PhysicsShape;
  PhysicsShapeBox() = default;
  bool init(const Size& size, const PhysicsMaterial& material, const Vec2& offset, float radius);
};

}  // namespace engine
