#include "engine/base/EventDispatcher.h"

#include <algorithm>

#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"

namespace engine {

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
  EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
  if (listener == nullptr || !listener->checkAvailable()) return listener;
  listener->retain();
  listener->setRegistered(true);
  if (_inDispatch > 0) {
    _toAddedListeners.push_back(listener);
    _dirty = true;
  } else {
    _listenerMap[eventName].push_back(listener);
  }
  return listener;
}

void EventDispatcher::removeEventListener(EventListenerCustom* listener) {
  if (listener == nullptr || !listener->isRegistered()) return;
  listener->setRegistered(false);
  _dirty = true;
  if (_inDispatch == 0) dropRemovedListeners();
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
  auto found = _listenerMap.find(customEventName);
  if (found != _listenerMap.end()) {
    for (EventListenerCustom* listener : found->second) listener->setRegistered(false);
  }
  for (EventListenerCustom* listener : _toAddedListeners) {
    if (listener->getListenerID() == customEventName) listener->setRegistered(false);
  }
  _dirty = true;
  if (_inDispatch == 0) dropRemovedListeners();
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& [name, listeners] : _listenerMap) {
    for (EventListenerCustom* listener : listeners) listener->setRegistered(false);
  }
  for (EventListenerCustom* listener : _toAddedListeners) listener->setRegistered(false);
  _dirty = true;
  if (_inDispatch == 0) dropRemovedListeners();
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!_isEnabled || event->getType() != Event::Type::CUSTOM) return;
  auto* custom = static_cast<EventCustom*>(event);
  auto found = _listenerMap.find(custom->getEventName());
  if (found == _listenerMap.end()) return;

  // Nothing is appended to or erased from the lists while a dispatch runs,
  // so walking by index stays valid whatever the callbacks do.
  ++_inDispatch;
  const std::vector<EventListenerCustom*>& listeners = found->second;
  for (size_t i = 0; i < listeners.size(); ++i) {
    EventListenerCustom* listener = listeners[i];
    if (listener->isRegistered()) listener->onCustomEvent(custom);
  }
  --_inDispatch;
  if (_inDispatch == 0 && _dirty) dropRemovedListeners();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
  EventCustom event(eventName);
  event.setUserData(optionalUserData);
  dispatchEvent(&event);
}

void EventDispatcher::dropRemovedListeners() {
  _dirty = false;
  std::vector<EventListenerCustom*> released;
  for (auto& [name, listeners] : _listenerMap) {
    std::erase_if(listeners, [&](EventListenerCustom* listener) {
      if (listener->isRegistered()) return false;
      released.push_back(listener);
      return true;
    });
  }
  for (EventListenerCustom* listener : _toAddedListeners) {
    if (listener->isRegistered()) {
      _listenerMap[listener->getListenerID()].push_back(listener);
    } else {
      released.push_back(listener);
    }
  }
  _toAddedListeners.clear();
  std::erase_if(_listenerMap, [](const auto& entry) { return entry.second.empty(); });
  for (EventListenerCustom* listener : released) listener->release();
}

}  // namespace engine
