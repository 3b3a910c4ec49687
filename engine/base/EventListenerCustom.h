// A listener for one named custom event.
//
// Only what the frame loop's events need so far: the full listener family
// (priorities, nodes, pausing, cloning) comes with the input events.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public Ref {
 public:
  // A new autoreleased listener, or null when the callback is empty.
  static EventListenerCustom* create(const std::string& eventName,
                                     const std::function<void(EventCustom*)>& callback);

  const std::string& getListenerID() const { return _listenerID; }
  bool checkAvailable() const { return static_cast<bool>(onCustomEvent); }

  bool isRegistered() const { return _isRegistered; }
  void setRegistered(bool registered) { _isRegistered = registered; }

  std::function<void(EventCustom*)> onCustomEvent;

 private:
  EventListenerCustom() = default;

  std::string _listenerID;
  bool _isRegistered = false;
};

}  // namespace engine
