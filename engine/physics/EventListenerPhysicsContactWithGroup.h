// Hears only the contacts in which a shape of the given group takes part.
#pragma once

#include "engine/physics/EventListenerPhysicsContact.h"

namespace engine {

class EventListenerPhysicsContactWithGroup : public EventListenerPhysicsContact {
 public:
  static EventListenerPhysicsContactWithGroup* create(int group);

  bool hitTest(PhysicsShape* shapeA, PhysicsShape* shapeB) override;
  EventListenerPhysicsContactWithGroup* clone() override;

  int getGroup() const { return _group; }

 private:
  int _group = 0;
};

}  // namespace engine
