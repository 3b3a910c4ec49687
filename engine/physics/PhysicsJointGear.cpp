/*
 * Couples the rotation of two bodies through one library gear joint. The phase and ratio given to
 * construct are kept until createConstraints uses them; later changes go through the base class's
 * parameter functions.
 */
#include "engine/physics/PhysicsJointGear.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointGear* PhysicsJointGear::construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratio) {
  return constructJoint<PhysicsJointGear>(a, b, phase, ratio);
}

bool PhysicsJointGear::createConstraints() {
  // The library holds b's angle times the ratio, minus a's angle, at the phase, in radians. With
  // ratio 2 and phase 0, a at 2 radians goes with b at 1.
  cpConstraint* gear = cpGearJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), _phase, _ratio);
  if (gear == nullptr) return false;
  _cpConstraints.push_back(gear);
  return true;
}

void PhysicsJointGear::setPhase(float phase) {
  setParameter<float>(_pending.phase, phase,
                      [](cpConstraint* joint, const float& value) { cpGearJointSetPhase(joint, value); });
}

float PhysicsJointGear::getPhase() const {
  return getParameter<float>(
      _pending.phase, [](cpConstraint* joint) { return static_cast<float>(cpGearJointGetPhase(joint)); });
}

void PhysicsJointGear::setRatio(float ratio) {
  setParameter<float>(_pending.ratio, ratio,
                      [](cpConstraint* joint, const float& value) { cpGearJointSetRatio(joint, value); });
}

float PhysicsJointGear::getRatio() const {
  return getParameter<float>(
      _pending.ratio, [](cpConstraint* joint) { return static_cast<float>(cpGearJointGetRatio(joint)); });
}

}  // namespace engine
