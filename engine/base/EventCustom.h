// A named event; its name is also the listener ID it is dispatched under.
#pragma once

#include <string>

#include "engine/base/Event.h"

namespace engine {

class EventCustom : public Event {
 public:
  explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

  const std::string& getEventName() const { return _eventName; }
  // Not owned.
  void setUserData(void* data) { _userData = data; }
  void* getUserData() const { return _userData; }

 private:
  void* _userData = nullptr;
  std::string _eventName;
};

}  // namespace engine
