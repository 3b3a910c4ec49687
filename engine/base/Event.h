// Base of the engine's event objects.
//
// For now only named custom events travel through the dispatcher; touch,
// keyboard, mouse and focus events join with the input layer.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
 public:
  enum class Type {
    TOUCH,
    KEYBOARD,
    ACCELERATION,
    MOUSE,
    FOCUS,
    GAME_CONTROLLER,
    CUSTOM,
  };

  explicit Event(Type type) : _type(type) {}

  Type getType() const { return _type; }
  void stopPropagation() { _isStopped = true; }
  bool isStopped() const { return _isStopped; }
  // The node of the listener being called; null for fixed-priority listeners.
  Node* getCurrentTarget() const { return _currentTarget; }
  void setCurrentTarget(Node* target) { _currentTarget = target; }

 private:
  Type _type;
  bool _isStopped = false;
  Node* _currentTarget = nullptr;
};

}  // namespace engine
