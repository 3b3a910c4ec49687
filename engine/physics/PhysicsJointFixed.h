// Welds two bodies together at a world point: a pivot keeps the point shared
// and a gear keeps the angles equal. The two bodies no longer collide.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointFixed : public PhysicsJoint {
 public:
  static PhysicsJointFixed* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr);

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  explicit PhysicsJointFixed(const Vec2& anchr) : _anchr(anchr) {}

  Vec2 _anchr;
};

}  // namespace engine
