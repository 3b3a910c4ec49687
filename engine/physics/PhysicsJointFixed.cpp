#include "engine/physics/PhysicsJointFixed.h"

#include <chipmunk/chipmunk.h>

#include "engine/2d/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointFixed* PhysicsJointFixed::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr) {
  return constructJoint<PhysicsJointFixed>(a, b, anchr);
}

bool PhysicsJointFixed::createConstraints() {
  // Both nodes move onto the anchor first. Their library bodies go there too,
  // so the pivot joins them at the anchor rather than at the places they had
  // before, which the next synchronisation would pull apart again.
  if (Node* node = _bodyA->getOwner()) node->setPosition(_anchr);
  if (Node* node = _bodyB->getOwner()) node->setPosition(_anchr);
  cpBodySetPosition(_bodyA->getCPBody(), toCp(_anchr));
  cpBodySetPosition(_bodyB->getCPBody(), toCp(_anchr));
  cpConstraint* pivot = cpPivotJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), toCp(_anchr));
  if (pivot == nullptr) return false;
  _cpConstraints.push_back(pivot);
  cpConstraint* gear = cpGearJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), 0, 1);
  if (gear == nullptr) return false;
  _cpConstraints.push_back(gear);
  _collisionEnable = false;
  return true;
}

}  // namespace engine
