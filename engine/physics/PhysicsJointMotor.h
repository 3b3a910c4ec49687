// Keeps the relative angular velocity of two bodies at a rate.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointMotor : public PhysicsJoint {
 public:
  static PhysicsJointMotor* construct(PhysicsBody* a, PhysicsBody* b, float rate);

  void setRate(float rate);
  float getRate() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  explicit PhysicsJointMotor(float rate) : _rate(rate) {}

  float _rate = 0.0f;
};

}  // namespace engine
