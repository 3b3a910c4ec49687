// Keeps the angular velocities of two bodies at a ratio.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointGear : public PhysicsJoint {
 public:
  static PhysicsJointGear* construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratio);

  void setPhase(float phase);
  float getPhase() const;
  void setRatio(float ratio);
  float getRatio() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  PhysicsJointGear(float phase, float ratio) : _phase(phase), _ratio(ratio) {}

  float _phase = 0.0f;
  float _ratio = 0.0f;
};

}  // namespace engine
