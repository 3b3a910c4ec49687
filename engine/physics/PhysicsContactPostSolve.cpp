/*
 * Reads the pair's values from the borrowed arbiter at every call, caching nothing, and narrows
 * the library's doubles to the engine's floats.
 */
#include "engine/physics/PhysicsContactPostSolve.h"

#include "engine/physics/PhysicsHelper.h"

namespace engine {

float PhysicsContactPostSolve::getRestitution() const {
  return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

float PhysicsContactPostSolve::getFriction() const {
  return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

Vec2 PhysicsContactPostSolve::getSurfaceVelocity() const {
  return physics_detail::toVec2(cpArbiterGetSurfaceVelocity(_arbiter));
}

}  // namespace engine
