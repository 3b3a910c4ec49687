/*
 * Passes a contact when at least one of its shapes carries the stored group number.
 */
#include "engine/physics/EventListenerPhysicsContactWithGroup.h"

#include "engine/physics/PhysicsShape.h"

namespace engine {

EventListenerPhysicsContactWithGroup* EventListenerPhysicsContactWithGroup::create(int group) {
  auto* listener = createAutoreleased<EventListenerPhysicsContactWithGroup>();
  if (listener != nullptr) listener->_group = group;
  return listener;
}

// The group is read from the shapes at each test, so a shape whose group changes is judged by its
// new one.
bool EventListenerPhysicsContactWithGroup::hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) {
  return shapeA->getGroup() == _group || shapeB->getGroup() == _group;
}

EventListenerPhysicsContactWithGroup* EventListenerPhysicsContactWithGroup::clone() {
  EventListenerPhysicsContactWithGroup* copy = create(_group);
  copyCallbacksTo(copy);
  return copy;
}

}  // namespace engine
