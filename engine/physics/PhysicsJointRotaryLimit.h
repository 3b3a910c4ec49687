// Keeps the angle between two bodies within [min, max] radians.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointRotaryLimit : public PhysicsJoint {
 public:
  static PhysicsJointRotaryLimit* construct(PhysicsBody* a, PhysicsBody* b, float min, float max);
  static PhysicsJointRotaryLimit* construct(PhysicsBody* a, PhysicsBody* b);

  void setMin(float min);
  float getMin() const;
  void setMax(float max);
  float getMax() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  // The bounds are stored as given, so the caller passes min no greater than max.
  PhysicsJointRotaryLimit(float min, float max) : _min(min), _max(max) {}
  PhysicsJointRotaryLimit() = default;

  // Read by createConstraints when the constraint is made; setMin and setMax work through _pending
  // and do not write here.
  float _min = 0.0f;
  float _max = 0.0f;
};

}  // namespace engine
