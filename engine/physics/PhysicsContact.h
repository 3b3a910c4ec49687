// The event of two shapes that start to touch, stay in touch or part.
//
// The world makes one contact when a pair first touches and deletes it right
// after the pair's separate event; in between the same record carries every
// event of the pair, and the listeners' answers travel back to the world in
// its result.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/EventCustom.h"
#include "engine/physics/PhysicsContactData.h"

struct cpArbiter;

namespace engine {

class PhysicsShape;
class PhysicsWorld;

class PhysicsContact : public EventCustom {
 public:
  enum class EventCode : int32_t {
    NONE = 0,
    BEGIN = 1,
    PRESOLVE = 2,
    POSTSOLVE = 3,
    SEPARATE = 4,
  };

  static const std::string PHYSICSCONTACT_EVENT_NAME;

  // Null when either shape is null. The caller owns the result.
  static PhysicsContact* construct(PhysicsShape* a, PhysicsShape* b);
  ~PhysicsContact() override;

  PhysicsShape* getShapeA() const { return _shapeA; }
  PhysicsShape* getShapeB() const { return _shapeB; }
  EventCode getEventCode() const { return _eventCode; }
  const PhysicsContactData* getContactData() const { return _contactData; }
  const PhysicsContactData* getPreContactData() const { return _preContactData; }
  // Free for the application; the physics code never touches it.
  void* getData() const { return _data; }
  void setData(void* data) { _data = data; }

  // Kept by the world and the listeners.
  void setEventCode(EventCode code) { _eventCode = code; }
  PhysicsWorld* getWorld() const { return _world; }
  void setWorld(PhysicsWorld* world) { _world = world; }
  bool isNotificationEnabled() const { return _notificationEnable; }
  void setNotificationEnable(bool enable) { _notificationEnable = enable; }
  bool getResult() const { return _result; }
  void setResult(bool result) { _result = result; }
  cpArbiter* getContactInfo() const { return _contactInfo; }
  void setContactInfo(cpArbiter* arbiter) { _contactInfo = arbiter; }
  // Moves the current points to the previous generation and reads new ones
  // from the arbiter.
  void generateContactData();

 private:
  PhysicsContact();

  PhysicsWorld* _world = nullptr;
  PhysicsShape* _shapeA = nullptr;  // not retained
  PhysicsShape* _shapeB = nullptr;  // not retained
  EventCode _eventCode = EventCode::NONE;
  bool _notificationEnable = true;
  bool _result = true;
  void* _data = nullptr;
  cpArbiter* _contactInfo = nullptr;
  PhysicsContactData* _contactData = nullptr;     // owned
  PhysicsContactData* _preContactData = nullptr;  // owned
};

}  // namespace engine
