// One registration of a control event: a member function of a target object,
// called with the sending control and the event bit it was registered for.
#pragma once

#include "engine/base/Ref.h"
#include "engine/extension/ControlEvents.h"

namespace engine::extension {

class Invocation : public Ref {
 public:
  // A new autoreleased invocation.
  static Invocation* create(Ref* target, ControlHandler action, ControlEvent controlEvent);

  Invocation(Ref* target, ControlHandler action, ControlEvent controlEvent);
  ~Invocation() override = default;

  virtual ControlHandler getAction() const { return _action; }
  virtual Ref* getTarget() const { return _target; }
  virtual ControlEvent getControlEvent() const { return _controlEvent; }

  // Calls the action on the target; nothing when either is missing.
  void invoke(Ref* sender);

 private:
  ControlHandler _action = nullptr;
  Ref* _target = nullptr;  // not retained: a target removes its registrations before it goes
  ControlEvent _controlEvent;
};

}  // namespace engine::extension
