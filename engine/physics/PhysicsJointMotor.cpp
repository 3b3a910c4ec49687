/*
 * Drives the relative spin of two bodies through one library motor, made by createConstraints from
 * the stored rate.
 */
#include "engine/physics/PhysicsJointMotor.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointMotor* PhysicsJointMotor::construct(PhysicsBody* a, PhysicsBody* b, float rate) {
  return constructJoint<PhysicsJointMotor>(a, b, rate);
}

bool PhysicsJointMotor::createConstraints() {
  // The rate is in radians per second and counts a's spin relative to b's: with rate 2 and a held
  // still, b is driven to -2. The joint's maximum force limits how hard it pushes.
  cpConstraint* motor = cpSimpleMotorNew(_bodyA->getCPBody(), _bodyB->getCPBody(), _rate);
  if (motor == nullptr) return false;
  _cpConstraints.push_back(motor);
  return true;
}

void PhysicsJointMotor::setRate(float rate) {
  setParameter<float>(_pending.rate, rate,
                      [](cpConstraint* joint, const float& value) { cpSimpleMotorSetRate(joint, value); });
}

float PhysicsJointMotor::getRate() const {
  return getParameter<float>(
      _pending.rate, [](cpConstraint* joint) { return static_cast<float>(cpSimpleMotorGetRate(joint)); });
}

}  // namespace engine
