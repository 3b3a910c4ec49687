/*
 * Builds a Chipmunk damped rotary spring whose stiffness and damping come from the caller, while
 * its rest angle is worked out from the bodies. createConstraints needs both library bodies for
 * that. The accessors pass a _pending slot and a lambda on the library constraint to setParameter
 * or getParameter, and leave _stiffness and _damping as constructed.
 */
#include "engine/physics/PhysicsJointRotarySpring.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointRotarySpring* PhysicsJointRotarySpring::construct(PhysicsBody* a, PhysicsBody* b, float stiffness,
                                                              float damping) {
  return constructJoint<PhysicsJointRotarySpring>(a, b, stiffness, damping);
}

bool PhysicsJointRotarySpring::createConstraints() {
  // Taken from the bodies' angles at this moment, so turning a body before this call changes the
  // rest angle and turning it afterwards does not.
  const cpFloat restAngle = cpBodyGetAngle(_bodyB->getCPBody()) - cpBodyGetAngle(_bodyA->getCPBody());
  cpConstraint* spring =
      cpDampedRotarySpringNew(_bodyA->getCPBody(), _bodyB->getCPBody(), restAngle, _stiffness, _damping);
  if (spring == nullptr) return false;
  _cpConstraints.push_back(spring);
  return true;
}

void PhysicsJointRotarySpring::setRestAngle(float restAngle) {
  setParameter<float>(_pending.restAngle, restAngle, [](cpConstraint* joint, const float& value) {
    cpDampedRotarySpringSetRestAngle(joint, value);
  });
}

float PhysicsJointRotarySpring::getRestAngle() const {
  return getParameter<float>(_pending.restAngle, [](cpConstraint* joint) {
    return static_cast<float>(cpDampedRotarySpringGetRestAngle(joint));
  });
}

// Torque per radian away from the rest angle: at stiffness 20, half a radian gives a torque of 10.
void PhysicsJointRotarySpring::setStiffness(float stiffness) {
  setParameter<float>(_pending.stiffness, stiffness, [](cpConstraint* joint, const float& value) {
    cpDampedRotarySpringSetStiffness(joint, value);
  });
}

float PhysicsJointRotarySpring::getStiffness() const {
  return getParameter<float>(_pending.stiffness, [](cpConstraint* joint) {
    return static_cast<float>(cpDampedRotarySpringGetStiffness(joint));
  });
}

// Damping works against the relative spin of the bodies; at 0 the spring itself takes no energy
// out of the swing.
void PhysicsJointRotarySpring::setDamping(float damping) {
  setParameter<float>(_pending.damping, damping, [](cpConstraint* joint, const float& value) {
    cpDampedRotarySpringSetDamping(joint, value);
  });
}

float PhysicsJointRotarySpring::getDamping() const {
  return getParameter<float>(_pending.damping, [](cpConstraint* joint) {
    return static_cast<float>(cpDampedRotarySpringGetDamping(joint));
  });
}

}  // namespace engine
