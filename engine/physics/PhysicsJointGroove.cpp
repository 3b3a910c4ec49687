/*
 * Wraps one library groove joint. Construction only stores the two groove ends and the anchor, and
 * createConstraints hands them to the library later. The setters and getters then share the base
 * class's switch between pending values and the live constraint.
 */
#include "engine/physics/PhysicsJointGroove.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

PhysicsJointGroove* PhysicsJointGroove::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA,
                                                  const Vec2& grooveB, const Vec2& anchr2) {
  return constructJoint<PhysicsJointGroove>(a, b, grooveA, grooveB, anchr2);
}

bool PhysicsJointGroove::createConstraints() {
  // The groove ends are in body a's coordinates and the anchor is in body b's, so the groove moves
  // and turns with a.
  cpConstraint* groove = cpGrooveJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_grooveA),
                                          toCp(_grooveB), toCp(_anchr2));
  if (groove == nullptr) return false;
  _cpConstraints.push_back(groove);
  return true;
}

// A call made before the constraint exists leaves _grooveA alone: the joint is built with the end
// given to construct, and the queued task then overwrites it.
void PhysicsJointGroove::setGrooveA(const Vec2& grooveA) {
  setParameter<Vec2>(_pending.grooveA, grooveA, [](cpConstraint* joint, const Vec2& value) {
    cpGrooveJointSetGrooveA(joint, toCp(value));
  });
}

Vec2 PhysicsJointGroove::getGrooveA() const {
  return getParameter<Vec2>(_pending.grooveA,
                            [](cpConstraint* joint) { return toVec2(cpGrooveJointGetGrooveA(joint)); });
}

// Each end is written on its own. Moving a groove from (0,0)-(10,0) to (0,5)-(10,5) takes both
// setters, and between them it slants from (0,5) to (10,0).
void PhysicsJointGroove::setGrooveB(const Vec2& grooveB) {
  setParameter<Vec2>(_pending.grooveB, grooveB, [](cpConstraint* joint, const Vec2& value) {
    cpGrooveJointSetGrooveB(joint, toCp(value));
  });
}

Vec2 PhysicsJointGroove::getGrooveB() const {
  return getParameter<Vec2>(_pending.grooveB,
                            [](cpConstraint* joint) { return toVec2(cpGrooveJointGetGrooveB(joint)); });
}

void PhysicsJointGroove::setAnchr2(const Vec2& anchr2) {
  setParameter<Vec2>(_pending.anchr2, anchr2, [](cpConstraint* joint, const Vec2& value) {
    cpGrooveJointSetAnchorB(joint, toCp(value));
  });
}

Vec2 PhysicsJointGroove::getAnchr2() const {
  return getParameter<Vec2>(_pending.anchr2,
                            [](cpConstraint* joint) { return toVec2(cpGrooveJointGetAnchorB(joint)); });
}

}  // namespace engine
