/*
 * Listens under the physics contact event name and sends each event, by its code, to the matching
 * callback. Begin and pre-solve events leave with a result, true when no callback applies, while
 * post-solve and separate ones only notify. The overridable hitTest is asked before any callback
 * runs, so it filters pairs for all four phases.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPostSolve.h"
#include "engine/physics/PhysicsContactPreSolve.h"

namespace engine {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
  return createAutoreleased<EventListenerPhysicsContact>();
}

bool EventListenerPhysicsContact::init() {
  // The lambda holds a bare this, so it must not be called once the listener is gone.
  return EventListenerCustom::init(PhysicsContact::PHYSICSCONTACT_EVENT_NAME,
                                   [this](EventCustom* event) { onEvent(event); });
}

bool EventListenerPhysicsContact::checkAvailable() {
  return onContactBegin || onContactPreSolve || onContactPostSolve || onContactSeparate;
}

bool EventListenerPhysicsContact::hitTest(PhysicsShape* /*shapeA*/, PhysicsShape* /*shapeB*/) { return true; }

void EventListenerPhysicsContact::copyCallbacksTo(EventListenerPhysicsContact* clone) const {
  if (clone == nullptr) return;
  clone->onContactBegin = onContactBegin;
  clone->onContactPreSolve = onContactPreSolve;
  clone->onContactPostSolve = onContactPostSolve;
  clone->onContactSeparate = onContactSeparate;
}

EventListenerPhysicsContact* EventListenerPhysicsContact::clone() {
  // A null from create() passes through: copyCallbacksTo skips it and the caller receives it.
  EventListenerPhysicsContact* copy = create();
  copyCallbacksTo(copy);
  return copy;
}

void EventListenerPhysicsContact::onEvent(EventCustom* event) {
  auto* contact = dynamic_cast<PhysicsContact*>(event);
  // An event that is not a contact is ignored and gets no result.
  if (contact == nullptr) return;
  // Every listener reached by a begin or pre-solve event answers, also one
  // that is not concerned: the last answer is the one the world reads.
  const bool concerned = hitTest(contact->getShapeA(), contact->getShapeB());
  switch (contact->getEventCode()) {
    case PhysicsContact::EventCode::BEGIN:
      if (onContactBegin && concerned) {
        contact->generateContactData();
        contact->setResult(onContactBegin(*contact));
      } else {
        // Replaces an earlier answer: false from one listener, then true here, leaves true.
        contact->setResult(true);
      }
      break;
    case PhysicsContact::EventCode::PRESOLVE:
      if (onContactPreSolve && concerned) {
        // Comes before the callback, as for begin, so that the contact data is there when it runs;
        // post-solve and separate generate none.
        contact->generateContactData();
        PhysicsContactPreSolve solve(contact->getContactInfo());
        contact->setResult(onContactPreSolve(*contact, solve));
      } else {
        contact->setResult(true);
      }
      break;
    case PhysicsContact::EventCode::POSTSOLVE:
      if (onContactPostSolve && concerned) {
        const PhysicsContactPostSolve solve(contact->getContactInfo());
        onContactPostSolve(*contact, solve);
      }
      break;
    case PhysicsContact::EventCode::SEPARATE:
      if (onContactSeparate && concerned) onContactSeparate(*contact);
      break;
    case PhysicsContact::EventCode::NONE:
      break;
  }
}

}  // namespace engine
