// Receives the contact events of the physics world and hands them to the
// application's callbacks for the begin, pre-solve, post-solve and separate
// phases. The answers of the begin and pre-solve callbacks go back to the
// world in the contact's result, where they can cancel the collision.
#pragma once

#include <functional>

#include "engine/base/EventListenerCustom.h"

namespace engine {

class EventCustom;
class PhysicsContact;
class PhysicsContactPostSolve;
class PhysicsContactPreSolve;
class PhysicsShape;

class EventListenerPhysicsContact : public EventListenerCustom {
 public:
  static EventListenerPhysicsContact* create();

  ~EventListenerPhysicsContact() override = default;

  // At least one of the four callbacks is set.
  bool checkAvailable() override;
  EventListenerPhysicsContact* clone() override;
  // Whether the pair concerns this listener; every pair does here.
  virtual bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB);

  std::function<bool(PhysicsContact& contact)> onContactBegin;
  std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& solve)> onContactPreSolve;
  std::function<void(PhysicsContact& contact, const PhysicsContactPostSolve& solve)> onContactPostSolve;
  std::function<void(PhysicsContact& contact)> onContactSeparate;

  EventListenerPhysicsContact() = default;
  bool init();

 protected:
  void onEvent(EventCustom* event);
  // Gives a clone this listener's callbacks.
  void copyCallbacksTo(EventListenerPhysicsContact* clone) const;
};

}  // namespace engine
