// Lets two bodies turn about one shared point.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

class PhysicsJointPin : public PhysicsJoint {
 public:
  static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot);
  static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchr1, const Vec2& anchr2);

 protected:
  bool createConstraints() override;

 private:
  friend class PhysicsJoint;
  // Leaves both anchors at their defaults; createConstraints does not read them in this mode.
  explicit PhysicsJointPin(const Vec2& pivot) : _pivot(pivot), _useSpecificAnchr(false) {}
  PhysicsJointPin(const Vec2& anchr1, const Vec2& anchr2)
      : _anchr1(anchr1), _anchr2(anchr2), _useSpecificAnchr(true) {}

  // World point, read only while _useSpecificAnchr is false.
  Vec2 _pivot;
  Vec2 _anchr1;
  Vec2 _anchr2;
  // Set by the constructor, as it decides which of the position fields above have a meaning.
  bool _useSpecificAnchr = false;
};

}  // namespace engine
