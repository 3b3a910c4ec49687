// Base of the engine's event objects: touches, keys, mouse, focus and named
// custom events all travel through the event dispatcher as one of these.
//
// Events are built on the stack by their sender, dispatched once and dropped;
// only the director keeps its frame events for reuse.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
 public:
  // The dispatcher derives the listener ID from the type. Acceleration and game
  // controller codes exist for their listeners, but no such events are raised.
  enum class Type : int32_t {
    TOUCH = 0,
    KEYBOARD = 1,
    ACCELERATION = 2,
    MOUSE = 3,
    FOCUS = 4,
    GAME_CONTROLLER = 5,
    CUSTOM = 6,
  };

  explicit Event(Type type) : _type(type) {}

  Type getType() const { return _type; }
  // Ends the dispatch after the current listener. Nothing clears it again, so
  // an event dispatched a second time keeps the stop.
  void stopPropagation() { _isStopped = true; }
  bool isStopped() const { return _isStopped; }
  // The node of the listener being called; null for fixed-priority listeners.
  Node* getCurrentTarget() const { return _currentTarget; }
  void setCurrentTarget(Node* target) { _currentTarget = target; }

 private:
  Type _type;
  bool _isStopped = false;
  Node* _currentTarget = nullptr;  // not owned
};

}  // namespace engine
