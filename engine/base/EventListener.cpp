#include "engine/base/EventListener.h"

namespace engine {

bool EventListener::init(Type type, const ListenerID& listenerID,
                         const std::function<void(Event*)>& callback) {
  _onEvent = callback;
  _type = type;
  _listenerID = listenerID;
  _isRegistered = false;
  _paused = false;
  _isEnabled = true;
  return true;
}

}  // namespace engine
