/*
 * Builds the event of a touching pair and keeps two generations of its contact points. Each
 * refresh copies what the arbiter reports at that moment, so listeners can compare the current
 * points with the previous ones.
 */
#include "engine/physics/PhysicsContact.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <new>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

const std::string PhysicsContact::PHYSICSCONTACT_EVENT_NAME = "PhysicsContactEvent";

PhysicsContact::PhysicsContact() : EventCustom(PHYSICSCONTACT_EVENT_NAME) {}

PhysicsContact::~PhysicsContact() {
  delete _contactData;
  delete _preContactData;
}

PhysicsContact* PhysicsContact::construct(PhysicsShape* a, PhysicsShape* b) {
  auto* contact = new (std::nothrow) PhysicsContact();
  if (contact == nullptr) return nullptr;
  if (a == nullptr || b == nullptr) {
    delete contact;
    return nullptr;
  }
  contact->_shapeA = a;
  contact->_shapeB = b;
  return contact;
}

void PhysicsContact::generateContactData() {
  if (_contactInfo == nullptr) return;
  // The oldest generation is freed before the current one takes its slot. A pointer kept from
  // getPreContactData therefore dies here, while one from getContactData lives through one more
  // call.
  delete _preContactData;
  _preContactData = _contactData;
  _contactData = new PhysicsContactData();
  _contactData->count = cpArbiterGetCount(_contactInfo);
  const int kept = std::min(_contactData->count, PhysicsContactData::POINT_MAX);
  for (int i = 0; i < kept; ++i)
    _contactData->points[i] = physics_detail::toVec2(cpArbiterGetPointA(_contactInfo, i));
  _contactData->normal =
      _contactData->count > 0 ? physics_detail::toVec2(cpArbiterGetNormal(_contactInfo)) : Vec2();
}

}  // namespace engine
