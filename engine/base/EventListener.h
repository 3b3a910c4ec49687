// Base of the objects through which code receives events.
//
// A listener carries a listener ID (the key under which the dispatcher files it
// and looks it up for an event), its callbacks, and the few fields the event
// dispatcher keeps on it: registered, fixed priority, associated node, paused
// and enabled. Subclasses add their callbacks as public function objects that
// may be assigned after creation.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class EventDispatcher;
class Node;

class EventListener : public Ref {
 public:
  enum class Type : int32_t {
    TOUCH_ONE_BY_ONE = 1,
    TOUCH_ALL_AT_ONCE = 2,
    KEYBOARD = 3,
    MOUSE = 4,
    ACCELERATION = 5,
    FOCUS = 6,
    GAME_CONTROLLER = 7,
    CUSTOM = 8,
  };

  using ListenerID = std::string;

  // Whether the dispatcher may take the listener in: the callbacks it needs are set.
  virtual bool checkAvailable() = 0;
  // A new autoreleased listener with the same callbacks, not registered anywhere.
  virtual EventListener* clone() = 0;

  Type getType() const { return _type; }
  const ListenerID& getListenerID() const { return _listenerID; }

  // Any code may switch a listener off; the dispatcher skips disabled listeners.
  void setEnabled(bool enabled) { _isEnabled = enabled; }
  bool isEnabled() const { return _isEnabled; }

  // The rest is kept by the event dispatcher.
  void setRegistered(bool registered) { _isRegistered = registered; }
  bool isRegistered() const { return _isRegistered; }
  void setPaused(bool paused) { _paused = paused; }
  bool isPaused() const { return _paused; }
  void setFixedPriority(int32_t fixedPriority) { _fixedPriority = fixedPriority; }
  int32_t getFixedPriority() const { return _fixedPriority; }
  // Not retained; null for fixed-priority listeners.
  void setAssociatedNode(Node* node) { _node = node; }
  Node* getAssociatedNode() const { return _node; }

 protected:
  EventListener() = default;

  bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

  // new without throwing, then init; the result is autoreleased, or null when
  // allocation or init failed.
  template <typename T, typename... Args>
  static T* createAutoreleased(Args&&... args) {
    auto* listener = new (std::nothrow) T();
    if (listener == nullptr) return nullptr;
    if (!listener->init(std::forward<Args>(args)...)) {
      delete listener;
      return nullptr;
    }
    listener->autorelease();
    return listener;
  }

  // The base rule for being available: an event adapter is installed.
  bool hasEventCallback() const { return static_cast<bool>(_onEvent); }

 private:
  friend class EventDispatcher;

  // Called by the dispatcher for every event but touches; it unpacks the event
  // into the subclass's callbacks.
  std::function<void(Event*)> _onEvent;
  Type _type{};
  ListenerID _listenerID;
  bool _isRegistered = false;
  int32_t _fixedPriority = 0;
  Node* _node = nullptr;
  bool _paused = false;
  bool _isEnabled = true;
};

}  // namespace engine
