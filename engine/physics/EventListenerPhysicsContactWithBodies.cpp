/*
 * Matches a contact by the bodies that own its two shapes, so whichever shapes of those bodies
 * touch, the contact passes.
 */
#include "engine/physics/EventListenerPhysicsContactWithBodies.h"

#include "engine/physics/PhysicsShape.h"

namespace engine {

EventListenerPhysicsContactWithBodies* EventListenerPhysicsContactWithBodies::create(PhysicsBody* a,
                                                                                     PhysicsBody* b) {
  auto* listener = createAutoreleased<EventListenerPhysicsContactWithBodies>();
  if (listener != nullptr) {
    listener->_a = a;
    listener->_b = b;
  }
  return listener;
}

// The world may report the pair in either order, so both assignments are tried.
bool EventListenerPhysicsContactWithBodies::hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) {
  return (shapeA->getBody() == _a && shapeB->getBody() == _b) ||
         (shapeA->getBody() == _b && shapeB->getBody() == _a);
}

EventListenerPhysicsContactWithBodies* EventListenerPhysicsContactWithBodies::clone() {
  // Built through create, so the copy carries the same pair and is autoreleased.
  EventListenerPhysicsContactWithBodies* copy = create(_a, _b);
  copyCallbacksTo(copy);
  return copy;
}

}  // namespace engine
