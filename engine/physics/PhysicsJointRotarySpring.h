// A damped rotary spring, at rest at the angle between the bodies when the
// joint is made.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointRotarySpring : public PhysicsJoint {
 public:
  static PhysicsJointRotarySpring* construct(PhysicsBody* a, PhysicsBody* b, float stiffness, float damping);

  void setRestAngle(float restAngle);
  float getRestAngle() const;
  void setStiffness(float stiffness);
  float getStiffness() const;
  void setDamping(float damping);
  float getDamping() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  PhysicsJointRotarySpring(float stiffness, float damping) : _stiffness(stiffness), _damping(damping) {}

  float _stiffness = 0.0f;
  float _damping = 0.0f;
};

}  // namespace engine
