/*
 * Binds a member function, its target and one event bit, then replays that call on demand. A
 * failed allocation in create gives null rather than an exception, so callers have to check the
 * result.
 */
#include "engine/extension/Invocation.h"

#include <new>

namespace engine::extension {

Invocation* Invocation::create(Ref* target, ControlHandler action, ControlEvent controlEvent) {
  auto* made = new (std::nothrow) Invocation(target, action, controlEvent);
  if (made != nullptr) made->autorelease();
  return made;
}

Invocation::Invocation(Ref* target, ControlHandler action, ControlEvent controlEvent)
    : _action(action), _target(target), _controlEvent(controlEvent) {}

void Invocation::invoke(Ref* sender) {
  if (_target == nullptr || _action == nullptr) return;
  (_target->*_action)(sender, _controlEvent);
}

}  // namespace engine::extension
