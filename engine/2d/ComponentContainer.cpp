/*
 * Keeps a node's components in a map and passes the node's events on to them. add takes a
 * reference and sets the owner before onAdd; removal calls onRemove while the owner is still set,
 * then clears it and releases. A component's name has to stay the same while it is held, since
 * removal by pointer looks up the current name.
 */
#include "engine/2d/ComponentContainer.h"

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"

namespace engine {

Component* ComponentContainer::get(const std::string& name) const {
  const auto found = _componentMap.find(name);
  return found != _componentMap.end() ? found->second : nullptr;
}

bool ComponentContainer::add(Component* component) {
  const auto [entry, inserted] = _componentMap.emplace(component->getName(), component);
  if (!inserted) return false;
  component->retain();
  component->setOwner(_owner);
  component->onAdd();
  return true;
}

bool ComponentContainer::remove(const std::string& name) {
  const auto found = _componentMap.find(name);
  if (found == _componentMap.end()) return false;
  Component* component = found->second;
  // Erased first, so during onRemove a lookup by this name finds nothing; the container's
  // reference keeps the component alive until the release below.
  _componentMap.erase(found);
  component->onRemove();
  component->setOwner(nullptr);
  component->release();
  return true;
}

bool ComponentContainer::remove(Component* component) { return remove(component->getName()); }

void ComponentContainer::removeAll() {
  // With nothing held, the owner's update schedule is left alone.
  if (_componentMap.empty()) return;
  for (const auto& [name, component] : _componentMap) {
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
  }
  _componentMap.clear();
  _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float delta) {
  if (_componentMap.empty()) return;
  // A component may remove the owner from the tree during its update.
  _owner->retain();
  for (const auto& [name, component] : _componentMap) {
    if (component->receivesFrameUpdates()) component->update(delta);
  }
  _owner->release();
}

void ComponentContainer::onEnter() {
  for (const auto& [name, component] : _componentMap) component->onEnter();
}

void ComponentContainer::onExit() {
  for (const auto& [name, component] : _componentMap) component->onExit();
}

}  // namespace engine
