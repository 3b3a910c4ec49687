#include "engine/base/EventListenerCustom.h"

#include <new>

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
  if (!callback) return nullptr;
  auto* listener = new (std::nothrow) EventListenerCustom();
  if (listener == nullptr) return nullptr;
  listener->_listenerID = eventName;
  listener->onCustomEvent = callback;
  listener->autorelease();
  return listener;
}

}  // namespace engine
