// What a pre-solve callback may read and change of a touching pair for the
// current step.
#pragma once

#include "engine/math/Vec2.h"

struct cpArbiter;

namespace engine {

class PhysicsContactPreSolve {
 public:
  explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

  float getRestitution() const;
  float getFriction() const;
  Vec2 getSurfaceVelocity() const;
  void setRestitution(float restitution);
  void setFriction(float friction);
  void setSurfaceVelocity(const Vec2& velocity);
  // The library leaves the pair alone until it separates.
  void ignore();

 private:
  cpArbiter* _arbiter;
};

}  // namespace engine
