// Hears only the contacts between two given bodies, in either order.
#pragma once

#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

class PhysicsBody;
class EventListenerPhysicsContactWithBodies : public EventListenerPhysicsContact {
 public:
  static EventListenerPhysicsContactWithBodies* create(PhysicsBody* a, PhysicsBody* b);

  bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) override;
  EventListenerPhysicsContactWithBodies* clone() override;

 private:
  PhysicsBody* _a = nullptr;  // not retained
  PhysicsBody* _b = nullptr;  // not retained
};

}  // namespace engine
