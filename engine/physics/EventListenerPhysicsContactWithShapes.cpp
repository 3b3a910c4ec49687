/*
 * Passes a contact only when its two shapes are the very objects given to create, compared by
 * pointer.
 */
#include "engine/physics/EventListenerPhysicsContactWithShapes.h"

#include "engine/physics/PhysicsShape.h"

namespace engine {

EventListenerPhysicsContactWithShapes* EventListenerPhysicsContactWithShapes::create(PhysicsShape* a,
                                                                                     PhysicsShape* b) {
  auto* listener = createAutoreleased<EventListenerPhysicsContactWithShapes>();
  if (listener != nullptr) {
    listener->_a = a;
    listener->_b = b;
  }
  return listener;
}

// Neither shape is dereferenced, and another shape of the same body does not match.
bool EventListenerPhysicsContactWithShapes::hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) {
  return (shapeA == _a && shapeB == _b) || (shapeA == _b && shapeB == _a);
}

// The copy watches the same two shapes and takes over the callbacks.
EventListenerPhysicsContactWithShapes* EventListenerPhysicsContactWithShapes::clone() {
  EventListenerPhysicsContactWithShapes* copy = create(_a, _b);
  copyCallbacksTo(copy);
  return copy;
}

}  // namespace engine
