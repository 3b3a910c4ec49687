// A named piece of behaviour attached to a node.
//
// It hears when it is added to and removed from its node, when the node
// enters and exits the running scene, and receives the node's per-frame
// update. Physics bodies and layout components derive from it.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
 public:
  static Component* create();

  ~Component() override = default;

  virtual bool init() { return true; }
  // Subclasses decide what being disabled means; the container ignores it.
  virtual void setEnabled(bool enabled) { _enabled = enabled; }
  // The key under which the node's container holds the component.
  virtual void setName(const std::string& name) { _name = name; }
  virtual void setOwner(Node* owner) { _owner = owner; }
  virtual void update(float /*delta*/) {}
  virtual bool acceptData(void* /*data*/) { return true; }
  virtual void onEnter() {}
  virtual void onExit() {}
  virtual void onAdd() {}
  virtual void onRemove() {}

  bool isEnabled() const { return _enabled; }
  // False for components something else steps, so the node's per-frame
  // update must not run them a second time.
  bool receivesFrameUpdates() const { return _receivesFrameUpdates; }
  const std::string& getName() const { return _name; }
  // Null while the component is not attached.
  Node* getOwner() const { return _owner; }

 protected:
  Component() = default;

  Node* _owner = nullptr;  // not retained
  std::string _name;
  bool _enabled = true;
  bool _receivesFrameUpdates = true;
};

}  // namespace engine
