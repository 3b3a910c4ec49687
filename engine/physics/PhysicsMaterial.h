// The material of a physics shape and the values the physics layer treats as
// infinite.
#pragma once

#include <cfloat>

namespace engine {

// Masses, moments and velocity limits equal to this mean "infinite"; the
// library's own infinity would break its arithmetic.
constexpr float PHYSICS_INFINITY = FLT_MAX;

struct PhysicsMaterial {
  float density = 0.0f;
  float restitution = 0.0f;
  float friction = 0.0f;

  constexpr PhysicsMaterial() = default;
  constexpr PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
      : density(aDensity), restitution(aRestitution), friction(aFriction) {}
};

// What a shape made on its own starts with.
constexpr PhysicsMaterial PHYSICSSHAPE_MATERIAL_DEFAULT{0.0f, 0.0f, 0.0f};
// What the body create functions give their shape unless told otherwise.
constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

}  // namespace engine
