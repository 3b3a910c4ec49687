// The components of one node, held by name.
//
// Owned by its node, which creates it on the first addComponent. Each
// component is retained while it is held. The order in which the components
// are called is the map's and is not fixed.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Component;
class Node;

class ComponentContainer {
 public:
  explicit ComponentContainer(Node* owner) : _owner(owner) {}
  ~ComponentContainer() = default;
  ComponentContainer(const ComponentContainer&) = delete;
  ComponentContainer& operator=(const ComponentContainer&) = delete;

  Component* get(const std::string& name) const;
  // False, leaving both components as they were, when the name is taken.
  bool add(Component* component);
  bool remove(const std::string& name);
  // Looks the component up by its current name.
  bool remove(Component* component);
  // Also unschedules the owner's update, which addComponent scheduled.
  void removeAll();
  // Every component's update.
  void visit(float delta);
  void onEnter();
  void onExit();
  bool isEmpty() const { return _componentMap.empty(); }

 private:
  std::unordered_map<std::string, Component*> _componentMap;  // each retained
  Node* _owner;                                               // not retained
};

}  // namespace engine
