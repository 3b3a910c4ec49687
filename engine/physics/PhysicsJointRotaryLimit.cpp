/*
 * Builds a Chipmunk rotary limit joint, which bounds the angle of the second body relative to the
 * first. The bounds come from the constructor, and the accessors reach the library constraint
 * through lambdas given to setParameter and getParameter, with a _pending slot for each bound.
 */
#include "engine/physics/PhysicsJointRotaryLimit.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsJointRotaryLimit* PhysicsJointRotaryLimit::construct(PhysicsBody* a, PhysicsBody* b, float min,
                                                            float max) {
  return constructJoint<PhysicsJointRotaryLimit>(a, b, min, max);
}

// Without arguments both bounds stay 0, so the two bodies are held at equal angles.
PhysicsJointRotaryLimit* PhysicsJointRotaryLimit::construct(PhysicsBody* a, PhysicsBody* b) {
  return constructJoint<PhysicsJointRotaryLimit>(a, b);
}

bool PhysicsJointRotaryLimit::createConstraints() {
  // With bounds -0.5 and 0.5 and the first body at 1.0, the second may lie between 0.5 and 1.5.
  cpConstraint* limit = cpRotaryLimitJointNew(_bodyA->getCPBody(), _bodyB->getCPBody(), _min, _max);
  if (limit == nullptr) return false;
  _cpConstraints.push_back(limit);
  return true;
}

void PhysicsJointRotaryLimit::setMin(float min) {
  setParameter<float>(_pending.min, min, [](cpConstraint* joint, const float& value) {
    cpRotaryLimitJointSetMin(joint, value);
  });
}

float PhysicsJointRotaryLimit::getMin() const {
  return getParameter<float>(
      _pending.min, [](cpConstraint* joint) { return static_cast<float>(cpRotaryLimitJointGetMin(joint)); });
}

void PhysicsJointRotaryLimit::setMax(float max) {
  setParameter<float>(_pending.max, max, [](cpConstraint* joint, const float& value) {
    cpRotaryLimitJointSetMax(joint, value);
  });
}

float PhysicsJointRotaryLimit::getMax() const {
  return getParameter<float>(
      _pending.max, [](cpConstraint* joint) { return static_cast<float>(cpRotaryLimitJointGetMax(joint)); });
}

}  // namespace engine
