// Routes events to the listeners registered for them.
//
// So far it carries the named custom events of the frame loop: listeners run
// in the order they were added. Listeners added during a dispatch wait until it
// has ended; removed ones are skipped at once. The dispatcher starts disabled
// and is switched on when a window is installed.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;

class EventDispatcher : public Ref {
 public:
  EventDispatcher() = default;
  ~EventDispatcher() override;

  // The listener, also when it could not be registered (an empty callback gives null).
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);
  void removeEventListener(EventListenerCustom* listener);
  void removeCustomEventListeners(const std::string& customEventName);
  void removeAllEventListeners();

  void dispatchEvent(Event* event);
  // Builds the event on the stack, dispatches it once and drops it.
  void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

  void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
  bool isEnabled() const { return _isEnabled; }

 private:
  void dropRemovedListeners();

  std::unordered_map<std::string, std::vector<EventListenerCustom*>> _listenerMap;  // retained
  std::vector<EventListenerCustom*> _toAddedListeners;                              // retained
  int _inDispatch = 0;
  bool _dirty = false;  // listeners wait to be added or dropped
  bool _isEnabled = false;
};

}  // namespace engine
