// How the library's collision callbacks become contact events: which pairs
// report, which collide, and what the listeners' answers do.
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Recovers the world that installCollisionHandler stored as the handler's userData.
PhysicsWorld* worldOf(cpDataPointer data) { return static_cast<PhysicsWorld*>(data); }

// Runs when two shapes start to touch. The contact made here is found again by the other three
// callbacks through the arbiter's user data, and lives until collisionSeparate deletes it. A false
// answer makes the library ignore the pair until it separates.
cpBool collisionBegin(cpArbiter* arbiter, cpSpace* /*space*/, cpDataPointer data) {
  cpShape* a = nullptr;
  cpShape* b = nullptr;
  cpArbiterGetShapes(arbiter, &a, &b);
  PhysicsContact* contact = PhysicsContact::construct(static_cast<PhysicsShape*>(cpShapeGetUserData(a)),
                                                      static_cast<PhysicsShape*>(cpShapeGetUserData(b)));
  // Without a contact the pair still collides, but the later callbacks find no user data and
  // report nothing.
  if (contact == nullptr) return cpTrue;
  cpArbiterSetUserData(arbiter, contact);
  contact->setContactInfo(arbiter);
  return worldOf(data)->collisionBeginCallback(*contact) ? cpTrue : cpFalse;
}

// A false answer here drops the collision for the current step only; the next step asks again.
cpBool collisionPreSolve(cpArbiter* arbiter, cpSpace* /*space*/, cpDataPointer data) {
  auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
  if (contact == nullptr) return cpTrue;
  return worldOf(data)->collisionPreSolveCallback(*contact) ? cpTrue : cpFalse;
}

void collisionPostSolve(cpArbiter* arbiter, cpSpace* /*space*/, cpDataPointer data) {
  auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
  if (contact != nullptr) worldOf(data)->collisionPostSolveCallback(*contact);
}

void collisionSeparate(cpArbiter* arbiter, cpSpace* /*space*/, cpDataPointer data) {
  auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
  if (contact == nullptr) return;
  // The listeners get the contact before it is deleted, so none may keep a pointer to it past this
  // event.
  worldOf(data)->collisionSeparateCallback(*contact);
  cpArbiterSetUserData(arbiter, nullptr);
  delete contact;
}

}  // namespace

// The default handler serves the pairs whose collision types have no handler of their own. The
// space keeps the world as a raw pointer, so the world must stay alive while the space can still
// call back.
void physics_detail::installCollisionHandler(cpSpace* space, PhysicsWorld* world) {
  cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
  handler->userData = world;
  handler->beginFunc = collisionBegin;
  handler->preSolveFunc = collisionPreSolve;
  handler->postSolveFunc = collisionPostSolve;
  handler->separateFunc = collisionSeparate;
}

namespace {

// One contact object carries all events of its pair, so code and world are set before each
// sending. Without a dispatcher the contact's result stays as it was.
void dispatch(PhysicsWorld* world, EventDispatcher* dispatcher, PhysicsContact& contact,
              PhysicsContact::EventCode code) {
  contact.setEventCode(code);
  contact.setWorld(world);
  if (dispatcher != nullptr) dispatcher->dispatchEvent(&contact);
}

}  // namespace

// A joint's veto comes first, then reporting, then colliding. The notification flag set here stays
// on the contact and so also silences its pre-solve, post-solve and separate events.
bool PhysicsWorld::collisionBeginCallback(PhysicsContact& contact) {
  PhysicsShape* shapeA = contact.getShapeA();
  PhysicsShape* shapeB = contact.getShapeB();
  PhysicsBody* bodyA = shapeA->getBody();
  PhysicsBody* bodyB = shapeB->getBody();

  // Bodies joined by a joint that forbids collision neither collide nor report.
  if (bodyA != nullptr) {
    for (PhysicsJoint* joint : std::vector<PhysicsJoint*>(bodyA->getJoints())) {
      // Only joints on this world's list have a say.
      if (std::find(_joints.begin(), _joints.end(), joint) == _joints.end()) continue;
      PhysicsBody* other = joint->getBodyA() == bodyA ? joint->getBodyB() : joint->getBodyA();
      if (!joint->isCollisionEnabled() && other == bodyB) {
        contact.setNotificationEnable(false);
        return false;
      }
    }
  }

  // Whether the pair reports and whether it collides are separate decisions.
  const auto categoryA = static_cast<uint32_t>(shapeA->getCategoryBitmask());
  const auto categoryB = static_cast<uint32_t>(shapeB->getCategoryBitmask());
  // Both directions must match. With categories 1 and 2, test masks 2 for A and 1 for B report; if
  // B's mask is 2, then 1 & 2 is 0 and the pair is silent although A asks for it.
  if ((categoryA & static_cast<uint32_t>(shapeB->getContactTestBitmask())) == 0 ||
      (static_cast<uint32_t>(shapeA->getContactTestBitmask()) & categoryB) == 0) {
    contact.setNotificationEnable(false);
  }
  bool collide = false;
  // A shared non-zero group overrides the masks: two shapes in group 3 collide, two in group -3 do
  // not. Groups 3 and 4, or 0 and 0, fall through to the masks.
  if (shapeA->getGroup() != 0 && shapeA->getGroup() == shapeB->getGroup()) {
    collide = shapeA->getGroup() > 0;
  } else {
    collide = (categoryA & static_cast<uint32_t>(shapeB->getCollisionBitmask())) != 0 &&
              (static_cast<uint32_t>(shapeA->getCollisionBitmask()) & categoryB) != 0;
  }

  // BEGIN is sent for pairs that do not collide too; the listeners' answer then changes nothing.
  if (contact.isNotificationEnabled())
    dispatch(this, _eventDispatcher, contact, PhysicsContact::EventCode::BEGIN);
  if (!collide) return false;
  const bool result = contact.getResult();
  // The answer is put back to true, so a refusal counts for this event and is not read again at
  // the next one.
  contact.setResult(true);
  return result;
}

bool PhysicsWorld::collisionPreSolveCallback(PhysicsContact& contact) {
  // A silent pair is solved as usual, since no listener was asked.
  if (!contact.isNotificationEnabled()) return true;
  dispatch(this, _eventDispatcher, contact, PhysicsContact::EventCode::PRESOLVE);
  const bool result = contact.getResult();
  contact.setResult(true);
  return result;
}

void PhysicsWorld::collisionPostSolveCallback(PhysicsContact& contact) {
  if (contact.isNotificationEnabled())
    dispatch(this, _eventDispatcher, contact, PhysicsContact::EventCode::POSTSOLVE);
}

void PhysicsWorld::collisionSeparateCallback(PhysicsContact& contact) {
  if (contact.isNotificationEnabled())
    dispatch(this, _eventDispatcher, contact, PhysicsContact::EventCode::SEPARATE);
}

}  // namespace engine
