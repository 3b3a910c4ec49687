// A ratchet: the angle between the bodies moves one way in steps.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointRatchet : public PhysicsJoint {
 public:
  static PhysicsJointRatchet* construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratchet);

  void setAngle(float angle);
  float getAngle() const;
  void setPhase(float phase);
  float getPhase() const;
  void setRatchet(float ratchet);
  float getRatchet() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  PhysicsJointRatchet(float phase, float ratchet) : _phase(phase), _ratchet(ratchet) {}

  float _phase = 0.0f;
  float _ratchet = 0.0f;
};

}  // namespace engine
