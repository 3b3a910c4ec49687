// A damped spring between an anchor on each body, at rest at the distance
// they have when the joint is made.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointSpring : public PhysicsJoint {
 public:
  static PhysicsJointSpring* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2,
                                       float stiffness, float damping);

  void setAnchr1(const Vec2& anchr1);
  Vec2 getAnchr1() const;
  void setAnchr2(const Vec2& anchr2);
  Vec2 getAnchr2() const;
  void setRestLength(float restLength);
  float getRestLength() const;
  void setStiffness(float stiffness);
  float getStiffness() const;
  void setDamping(float damping);
  float getDamping() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  PhysicsJointSpring(const Vec2& anchr1, const Vec2& anchr2, float stiffness, float damping)
      : _anchr1(anchr1), _anchr2(anchr2), _stiffness(stiffness), _damping(damping) {}

  Vec2 _anchr1;
  Vec2 _anchr2;
  float _stiffness = 0.0f;
  float _damping = 0.0f;
};

}  // namespace engine
