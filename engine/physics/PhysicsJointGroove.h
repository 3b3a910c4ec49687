// Lets an anchor of body b slide along a groove of body a.
#pragma once

#include "engine/physics/PhysicsJoint.h"

namespace engine {

// Has exactly one constraint, which the base class's parameter functions reach as the first in the
// list.
class PhysicsJointGroove : public PhysicsJoint {
 public:
  static PhysicsJointGroove* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA,
                                       const Vec2& grooveB, const Vec2& anchr2);

  void setGrooveA(const Vec2& grooveA);
  Vec2 getGrooveA() const;
  void setGrooveB(const Vec2& grooveB);
  Vec2 getGrooveB() const;
  void setAnchr2(const Vec2& anchr2);
  Vec2 getAnchr2() const;

 protected:
  bool createConstraints() override;

 private:
  // constructJoint belongs to the base class and calls the private constructor, so it needs this
  // friendship.
  friend class PhysicsJoint;
  PhysicsJointGroove(const Vec2& grooveA, const Vec2& grooveB, const Vec2& anchr2)
      : _grooveA(grooveA), _grooveB(grooveB), _anchr2(anchr2) {}

  // Starting values for createConstraints; the setters do not update them.
  Vec2 _grooveA;
  Vec2 _grooveB;
  Vec2 _anchr2;
};

}  // namespace engine
