/*
 * Builds a Chipmunk damped spring between two anchors, each given in its own body's local
 * coordinates. The rest length is not an argument: createConstraints measures it from where the
 * bodies stand. The accessors pass a _pending slot and a lambda on the library constraint to
 * setParameter or getParameter, so the constructor's fields serve only to make the constraint.
 */
#include "engine/physics/PhysicsJointSpring.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

PhysicsJointSpring* PhysicsJointSpring::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                  const Vec2& anchr2, float stiffness, float damping) {
  return constructJoint<PhysicsJointSpring>(a, b, anchr1, anchr2, stiffness, damping);
}

bool PhysicsJointSpring::createConstraints() {
  // The anchors belong to different local frames, so both must be brought into world space before
  // their distance means anything.
  const cpVect worldA = cpBodyLocalToWorld(_bodyA->getCPBody(), toCp(_anchr1));
  const cpVect worldB = cpBodyLocalToWorld(_bodyB->getCPBody(), toCp(_anchr2));
  // World anchors at (0, 0) and (3, 4) give a rest length of 5, and the spring starts without
  // pull. The anchors themselves are passed in local form, as the library expects.
  cpConstraint* spring = cpDampedSpringNew(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_anchr1),
                                           toCp(_anchr2), cpvdist(worldA, worldB), _stiffness, _damping);
  if (spring == nullptr) return false;
  _cpConstraints.push_back(spring);
  return true;
}

// Moving an anchor does not measure the rest length again, so the spring may start to pull or
// push; call setRestLength as well if it should stay relaxed.
void PhysicsJointSpring::setAnchr1(const Vec2& anchr1) {
  setParameter<Vec2>(_pending.anchr1, anchr1, [](cpConstraint* joint, const Vec2& value) {
    cpDampedSpringSetAnchorA(joint, toCp(value));
  });
}

Vec2 PhysicsJointSpring::getAnchr1() const {
  return getParameter<Vec2>(_pending.anchr1,
                            [](cpConstraint* joint) { return toVec2(cpDampedSpringGetAnchorA(joint)); });
}

void PhysicsJointSpring::setAnchr2(const Vec2& anchr2) {
  setParameter<Vec2>(_pending.anchr2, anchr2, [](cpConstraint* joint, const Vec2& value) {
    cpDampedSpringSetAnchorB(joint, toCp(value));
  });
}

Vec2 PhysicsJointSpring::getAnchr2() const {
  return getParameter<Vec2>(_pending.anchr2,
                            [](cpConstraint* joint) { return toVec2(cpDampedSpringGetAnchorB(joint)); });
}

// Replaces the length measured in createConstraints.
void PhysicsJointSpring::setRestLength(float restLength) {
  setParameter<float>(_pending.restLength, restLength, [](cpConstraint* joint, const float& value) {
    cpDampedSpringSetRestLength(joint, value);
  });
}

float PhysicsJointSpring::getRestLength() const {
  return getParameter<float>(_pending.restLength, [](cpConstraint* joint) {
    return static_cast<float>(cpDampedSpringGetRestLength(joint));
  });
}

// Force per unit of stretch: with rest length 5, anchors 7 apart and stiffness 10, the pull is 20.
void PhysicsJointSpring::setStiffness(float stiffness) {
  setParameter<float>(_pending.stiffness, stiffness, [](cpConstraint* joint, const float& value) {
    cpDampedSpringSetStiffness(joint, value);
  });
}

float PhysicsJointSpring::getStiffness() const {
  return getParameter<float>(_pending.stiffness, [](cpConstraint* joint) {
    return static_cast<float>(cpDampedSpringGetStiffness(joint));
  });
}

// Damping works on the speed at which the anchors approach or part, not on their distance.
void PhysicsJointSpring::setDamping(float damping) {
  setParameter<float>(_pending.damping, damping, [](cpConstraint* joint, const float& value) {
    cpDampedSpringSetDamping(joint, value);
  });
}

float PhysicsJointSpring::getDamping() const {
  return getParameter<float>(_pending.damping, [](cpConstraint* joint) {
    return static_cast<float>(cpDampedSpringGetDamping(joint));
  });
}

}  // namespace engine
