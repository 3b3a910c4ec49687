// Hears only the contacts between two given shapes, in either order.
#pragma once

#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

class EventListenerPhysicsContactWithShapes : public EventListenerPhysicsContact {
 public:
  static EventListenerPhysicsContactWithShapes* create(PhysicsShape* a, PhysicsShape* b);

  bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) override;
  EventListenerPhysicsContactWithShapes* clone() override;

 private:
  PhysicsShape* _a = nullptr;  // not retained
  PhysicsShape* _b = nullptr;  // not retained
};

}  // namespace engine
