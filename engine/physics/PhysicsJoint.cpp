/*
 * Runs the life of a joint's constraints. A joint first registers with both bodies, then initJoint
 * makes the constraints and puts them into the world's space, and flushDelayTasks applies the
 * settings queued until then. The cleared _initDirty flag is what switches setters from queueing
 * to writing directly.
 */
#include "engine/physics/PhysicsJoint.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsJoint::~PhysicsJoint() {
  for (cpConstraint* constraint : _cpConstraints) {
    // A joint deleted while its constraints are in a space takes them out
    // first, so the space keeps no freed constraint.
    if (cpSpace* space = cpConstraintGetSpace(constraint)) cpSpaceRemoveConstraint(space, constraint);
    cpConstraintFree(constraint);
  }
}

// Both bodies must exist, as they are dereferenced at once. Each keeps a plain pointer to the
// joint.
bool PhysicsJoint::init(PhysicsBody* a, PhysicsBody* b) {
  _bodyA = a;
  _bodyB = b;
  _bodyA->_joints.push_back(this);
  _bodyB->_joints.push_back(this);
  return true;
}

bool PhysicsJoint::initJoint() {
  if (!_initDirty) return true;
  if (!createConstraints()) return false;
  // 15 % of the joint's error is corrected in every 1/60 s.
  const float errorBias = std::pow(1.0f - 0.15f, 60.0f);
  // The bias is the share of error left after one second: 0.85 to the power 60, about 0.00006.
  for (cpConstraint* constraint : _cpConstraints) {
    cpConstraintSetMaxForce(constraint, _maxForce);
    cpConstraintSetErrorBias(constraint, errorBias);
    cpSpaceAddConstraint(_world->getSpace(), constraint);
  }
  _initDirty = false;
  return true;
}

// Needs a successful initJoint first, because queued parameter writes go to the first constraint.
void PhysicsJoint::flushDelayTasks() {
  for (const std::function<void()>& task : _delayTasks) task();
  _delayTasks.clear();
}

void PhysicsJoint::setEnable(bool enable) {
  if (enable == _enable) return;
  _enable = enable;
  // Without a world only the flag changes.
  if (_world == nullptr) return;
  if (enable) {
    _world->addJoint(this);
  } else {
    _world->removeJoint(this, false);
  }
}

void PhysicsJoint::removeFromWorld() {
  if (_world != nullptr) _world->removeJoint(this, false);
}

void PhysicsJoint::setMaxForce(float force) {
  if (!_initDirty) {
    _maxForce = force;
    for (cpConstraint* constraint : _cpConstraints) cpConstraintSetMaxForce(constraint, force);
    return;
  }
  _delayTasks.emplace_back([this, force] {
    _maxForce = force;
    for (cpConstraint* constraint : _cpConstraints) cpConstraintSetMaxForce(constraint, force);
  });
}

}  // namespace engine
