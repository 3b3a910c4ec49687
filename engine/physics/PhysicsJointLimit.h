// Keeps the distance between an anchor on each body within [min, max].
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

// Works like a rope when min is 0: the anchors may meet but not part beyond max. A larger min also
// keeps them from coming too close.
class PhysicsJointLimit : public PhysicsJoint {
 public:
  static PhysicsJointLimit* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2,
                                      float min, float max);
  // Both bodies must exist and already be in place, because their positions decide the maximum.
  static PhysicsJointLimit* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2);

  void setMin(float min);
  float getMin() const;
  void setMax(float max);
  float getMax() const;
  void setAnchr1(const Vec2& anchr1);
  Vec2 getAnchr1() const;
  void setAnchr2(const Vec2& anchr2);
  Vec2 getAnchr2() const;

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  PhysicsJointLimit(const Vec2& anchr1, const Vec2& anchr2, float min, float max)
      : _anchr1(anchr1), _anchr2(anchr2), _min(min), _max(max) {}
  PhysicsJointLimit(const Vec2& anchr1, const Vec2& anchr2) : _anchr1(anchr1), _anchr2(anchr2) {}

  // The anchors and limits the constraint is first built with; setters leave these fields
  // unchanged.
  Vec2 _anchr1;
  Vec2 _anchr2;
  float _min = 0.0f;
  float _max = 0.0f;
};

}  // namespace engine
