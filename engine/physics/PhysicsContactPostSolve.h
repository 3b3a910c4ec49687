// What a post-solve callback may read of a touching pair after the step.
#pragma once

#include "engine/math/Vec2.h"

struct cpArbiter;

namespace engine {

class PhysicsContactPostSolve {
 public:
  explicit PhysicsContactPostSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

  float getRestitution() const;
  float getFriction() const;
  Vec2 getSurfaceVelocity() const;

 private:
  cpArbiter* _arbiter;
};

}  // namespace engine
