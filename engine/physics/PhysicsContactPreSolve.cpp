/*
 * Passes reads and changes straight to the borrowed arbiter, so a getter called after a setter
 * sees the new state of the same pair.
 */
#include "engine/physics/PhysicsContactPreSolve.h"

#include "engine/physics/PhysicsHelper.h"

namespace engine {

float PhysicsContactPreSolve::getRestitution() const {
  return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

float PhysicsContactPreSolve::getFriction() const {
  return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

Vec2 PhysicsContactPreSolve::getSurfaceVelocity() const {
  return physics_detail::toVec2(cpArbiterGetSurfaceVelocity(_arbiter));
}

// The library works out restitution, friction and surface velocity anew in each step, so a lasting
// override has to be repeated in every pre-solve callback.
void PhysicsContactPreSolve::setRestitution(float restitution) {
  cpArbiterSetRestitution(_arbiter, restitution);
}

void PhysicsContactPreSolve::setFriction(float friction) { cpArbiterSetFriction(_arbiter, friction); }

void PhysicsContactPreSolve::setSurfaceVelocity(const Vec2& velocity) {
  cpArbiterSetSurfaceVelocity(_arbiter, physics_detail::toCp(velocity));
}

void PhysicsContactPreSolve::ignore() { cpArbiterIgnore(_arbiter); }

}  // namespace engine
