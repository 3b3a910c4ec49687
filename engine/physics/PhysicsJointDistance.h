// Keeps an anchor on each body at the distance they have when the joint is made.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointDistance : public PhysicsJoint {
 public:
  static PhysicsJointDistance* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                         const Vec2& anchr2);

  void setDistance(float distance);
  float getDistance() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  PhysicsJointDistance(const Vec2& anchr1, const Vec2& anchr2) : _anchr1(anchr1), _anchr2(anchr2) {}

  Vec2 _anchr1;
  Vec2 _anchr2;
};

}  // namespace engine
