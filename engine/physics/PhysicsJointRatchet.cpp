/*
 * Builds a Chipmunk ratchet joint and gives access to its angle, phase and step. createConstraints
 * uses the phase and ratchet given to the constructor. The accessors hand setParameter or
 * getParameter a _pending slot and a lambda that works on the library constraint, so later sets do
 * not change _phase or _ratchet.
 */
#include "engine/physics/PhysicsJointRatchet.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointRatchet* PhysicsJointRatchet::construct(PhysicsBody* a, PhysicsBody* b, float phase,
                                                    float ratchet) {
  return constructJoint<PhysicsJointRatchet>(a, b, phase, ratchet);
}

bool PhysicsJointRatchet::createConstraints() {
  // The stops lie at phase plus whole multiples of ratchet: phase 0.1 and ratchet 0.5 give 0.1,
  // 0.6, 1.1 and so on, in radians.
  cpConstraint* ratchet = cpRatchetJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), _phase, _ratchet);
  if (ratchet == nullptr) return false;
  _cpConstraints.push_back(ratchet);
  return true;
}

void PhysicsJointRatchet::setAngle(float angle) {
  setParameter<float>(_pending.angle, angle,
                      [](cpConstraint* joint, const float& value) { cpRatchetJointSetAngle(joint, value); });
}

float PhysicsJointRatchet::getAngle() const {
  return getParameter<float>(
      _pending.angle, [](cpConstraint* joint) { return static_cast<float>(cpRatchetJointGetAngle(joint)); });
}

void PhysicsJointRatchet::setPhase(float phase) {
  setParameter<float>(_pending.phase, phase,
                      [](cpConstraint* joint, const float& value) { cpRatchetJointSetPhase(joint, value); });
}

float PhysicsJointRatchet::getPhase() const {
  return getParameter<float>(
      _pending.phase, [](cpConstraint* joint) { return static_cast<float>(cpRatchetJointGetPhase(joint)); });
}

// The sign of the step decides which way the bodies can turn freely.
void PhysicsJointRatchet::setRatchet(float ratchet) {
  setParameter<float>(_pending.ratchet, ratchet, [](cpConstraint* joint, const float& value) {
    cpRatchetJointSetRatchet(joint, value);
  });
}

float PhysicsJointRatchet::getRatchet() const {
  return getParameter<float>(_pending.ratchet, [](cpConstraint* joint) {
    return static_cast<float>(cpRatchetJointGetRatchet(joint));
  });
}

}  // namespace engine
