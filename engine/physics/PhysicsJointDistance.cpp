/*
 * Joins two bodies with one library pin joint, made late by createConstraints from the anchors
 * stored at construction.
 */
#include "engine/physics/PhysicsJointDistance.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointDistance* PhysicsJointDistance::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                      const Vec2& anchr2) {
  return constructJoint<PhysicsJointDistance>(a, b, anchr1, anchr2);
}

bool PhysicsJointDistance::createConstraints() {
  // The library measures the distance here, from where the bodies are now: with zero anchors and
  // bodies at (0,0) and (3,4) it is 5. A distance set earlier is still queued and replaces this
  // measured one when the tasks run.
  cpConstraint* pin = cpPinJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_anchr1), toCp(_anchr2));
  if (pin == nullptr) return false;
  _cpConstraints.push_back(pin);
  return true;
}

void PhysicsJointDistance::setDistance(float distance) {
  setParameter<float>(_pending.distance, distance,
                      [](cpConstraint* joint, const float& value) { cpPinJointSetDist(joint, value); });
}

float PhysicsJointDistance::getDistance() const {
  return getParameter<float>(
      _pending.distance, [](cpConstraint* joint) { return static_cast<float>(cpPinJointGetDist(joint)); });
}

}  // namespace engine
