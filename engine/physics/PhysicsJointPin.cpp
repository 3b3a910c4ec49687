/*
 * Makes a Chipmunk pivot joint from either one world point or two local anchors. Each construct
 * overload selects a constructor, and the flag which that constructor sets tells createConstraints
 * which library call to make.
 */
#include "engine/physics/PhysicsJointPin.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot) {
  return constructJoint<PhysicsJointPin>(a, b, pivot);
}

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1,
                                            const Vec2& anchr2) {
  return constructJoint<PhysicsJointPin>(a, b, anchr1, anchr2);
}

bool PhysicsJointPin::createConstraints() {
  // The single pivot is in world coordinates, while each anchor is local to its own body.
  cpConstraint* pin =
      _useSpecificAnchr
          ? cpPivotJointNew2(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_anchr1), toCp(_anchr2))
          : cpPivotJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_pivot));
  if (pin == nullptr) return false;
  _cpConstraints.push_back(pin);
  return true;
}

}  // namespace engine
