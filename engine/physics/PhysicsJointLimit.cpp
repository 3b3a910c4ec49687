/*
 * Holds two anchors within a range of distances through one library slide joint. Either construct
 * ends in the same constructor, with the limits given or with a range measured from the bodies.
 * createConstraints later turns the stored values into the constraint, and setters called before
 * that are queued to overwrite them.
 */
#include "engine/physics/PhysicsJointLimit.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

PhysicsJointLimit* PhysicsJointLimit::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                const Vec2& anchr2, float min, float max) {
  return constructJoint<PhysicsJointLimit>(a, b, anchr1, anchr2, min, max);
}

PhysicsJointLimit* PhysicsJointLimit::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                                const Vec2& anchr2) {
  // Without limits the anchors may come closer but not move further apart
  // than they are now.
  const cpVect worldA = cpBodyLocalToWorld(a->getCPBody(), toCp(anchr1));
  // Both anchors go to world coordinates first, since each is local to its own body. Unrotated
  // bodies at (0,0) and (3,4) with zero anchors give a range of 0 to 5. The distance is taken now,
  // not when the constraint is made, so moving a body in between does not change the limit.
  const cpVect worldB = cpBodyLocalToWorld(b->getCPBody(), toCp(anchr2));
  return constructJoint<PhysicsJointLimit>(a, b, anchr1, anchr2, 0.0f,
                                           static_cast<float>(cpvdist(worldA, worldB)));
}

bool PhysicsJointLimit::createConstraints() {
  cpConstraint* slide =
      cpSlideJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_anchr1), toCp(_anchr2), _min, _max);
  if (slide == nullptr) return false;
  _cpConstraints.push_back(slide);
  return true;
}

// Neither limit setter compares its value with the other limit; the caller keeps min at or below
// max.
void PhysicsJointLimit::setMin(float min) {
  setParameter<float>(_pending.min, min,
                      [](cpConstraint* joint, const float& value) { cpSlideJointSetMin(joint, value); });
}

float PhysicsJointLimit::getMin() const {
  return getParameter<float>(
      _pending.min, [](cpConstraint* joint) { return static_cast<float>(cpSlideJointGetMin(joint)); });
}

void PhysicsJointLimit::setMax(float max) {
  setParameter<float>(_pending.max, max,
                      [](cpConstraint* joint, const float& value) { cpSlideJointSetMax(joint, value); });
}

float PhysicsJointLimit::getMax() const {
  return getParameter<float>(
      _pending.max, [](cpConstraint* joint) { return static_cast<float>(cpSlideJointGetMax(joint)); });
}

// The anchor is local to body a. Moving it changes the distance that is measured, while min and
// max stay as they are.
void PhysicsJointLimit::setAnchr1(const Vec2& anchr1) {
  setParameter<Vec2>(_pending.anchr1, anchr1, [](cpConstraint* joint, const Vec2& value) {
    cpSlideJointSetAnchorA(joint, toCp(value));
  });
}

Vec2 PhysicsJointLimit::getAnchr1() const {
  return getParameter<Vec2>(_pending.anchr1,
                            [](cpConstraint* joint) { return toVec2(cpSlideJointGetAnchorA(joint)); });
}

// Local to body b, the counterpart of setAnchr1.
void PhysicsJointLimit::setAnchr2(const Vec2& anchr2) {
  setParameter<Vec2>(_pending.anchr2, anchr2, [](cpConstraint* joint, const Vec2& value) {
    cpSlideJointSetAnchorB(joint, toCp(value));
  });
}

Vec2 PhysicsJointLimit::getAnchr2() const {
  return getParameter<Vec2>(_pending.anchr2,
                            [](cpConstraint* joint) { return toVec2(cpSlideJointGetAnchorB(joint)); });
}

}  // namespace engine
