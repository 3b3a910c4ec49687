// Node: the child list, tags and names, z-order and the name pattern search.
//
// Children are kept in arrival order and sorted lazily, once per change, by
// one 64-bit key: the local z-order in the high half and a process-wide
// arrival number in the low half, so equal z-orders keep the order in which
// the children were added or reordered.
#include <algorithm>
#include <regex>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SceneChanges.h"

namespace engine {
namespace {
// Numbers every add and reorder; the first node ever added gets 1.
uint32_t s_globalOrderOfArrival = 0;

constexpr size_t kInitialChildCapacity = 4;
}  // namespace

// ---- Adding ----

void Node::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getName()); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->getName()); }

void Node::addChild(Node* child, int localZOrder, int tag) {
  addChildHelper(child, localZOrder, tag, std::string(), true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  addChildHelper(child, localZOrder, -1, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
  if (_children.empty() && _children.capacity() < kInitialChildCapacity) {
    _children.reserve(kInitialChildCapacity);
  }
  insertChild(child, localZOrder);
  if (setTag) {
    child->setTag(tag);
  } else {
    child->setName(name);
  }
  child->setParent(this);
  child->updateOrderOfArrival();
  enterAddedChild(child);
}

void Node::enterAddedChild(Node* child) {
  if (_running) {
    child->onEnter();
    // A child added after the transition ended would otherwise never hear of it.
    if (_isTransitionFinished) child->onEnterTransitionDidFinish();
  }
  if (_cascadeColorEnabled) updateCascadeColor();
  if (_cascadeOpacityEnabled) updateCascadeOpacity();
}

void Node::insertChild(Node* child, int z) {
  _transformUpdated = true;
  _reorderChildDirty = true;
  _children.push_back(child);
  child->retain();
  child->storeLocalZOrder(z);
}

void Node::setParent(Node* parent) {
  _parent = parent;
  markTransformDirty();
}

// ---- Finding ----

Node* Node::getChildByTag(int tag) const {
  for (Node* child : _children) {
    if (child != nullptr && child->_tag == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  const size_t hash = std::hash<std::string>()(name);
  for (Node* child : _children) {
    // The hash rules out nearly every other name before the texts are compared.
    if (child->_hashOfName == hash && child->_name == name) return child;
  }
  return nullptr;
}

Scene* Node::getScene() const {
  if (_parent == nullptr) return nullptr;
  const Node* root = _parent;
  while (root->_parent != nullptr) root = root->_parent;
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const {
  size_t start = 0;
  size_t length = name.length();
  bool searchRecursively = false;
  if (length > 2 && name[0] == '/' && name[1] == '/') {
    searchRecursively = true;
    start = 2;
    length -= 2;
  }
  bool searchFromParent = false;
  if (length > 3 && name.compare(start + length - 3, 3, "/..") == 0) {
    searchFromParent = true;
    length -= 3;
  }
  const std::string pattern = name.substr(start, length);

  const Node* target = this;
  if (searchFromParent) {
    target = _parent;
    if (target == nullptr) return;
  }
  if (searchRecursively) {
    doEnumerateRecursive(target, pattern, callback);
  } else {
    target->doEnumerate(pattern, callback);
  }
}

bool Node::doEnumerateRecursive(const Node* node, const std::string& name,
                                const std::function<bool(Node*)>& callback) const {
  if (node->doEnumerate(name, callback)) return true;
  for (const Node* child : node->getChildren()) {
    if (doEnumerateRecursive(child, name, callback)) return true;
  }
  return false;
}

bool Node::doEnumerate(std::string name, const std::function<bool(Node*)>& callback) const {
  std::string rest;
  const size_t slash = name.find('/');
  if (slash != std::string::npos) {
    rest = name.substr(slash + 1);
    name.resize(slash);
  }
  const bool needRecursive = slash != std::string::npos;
  // Compiled once for all children of this node.
  const std::regex head(name, std::regex_constants::ECMAScript);
  for (Node* child : _children) {
    if (!std::regex_match(child->_name, head)) continue;
    if (needRecursive) {
      if (child->doEnumerate(rest, callback)) return true;
    } else if (callback(child)) {
      return true;
    }
  }
  return false;
}

// ---- Removing ----

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (_parent != nullptr) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (_children.empty()) return;
  const auto found = std::find(_children.begin(), _children.end(), child);
  if (found != _children.end()) detachChild(child, static_cast<size_t>(found - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) { removeAllFromList(_children, cleanup); }

void Node::removeAllFromList(std::vector<Node*>& list, bool cleanup) {
  for (Node* child : list) exitRemovedChild(child, cleanup);
  // Released only after every child has exited, so none is destroyed while
  // its siblings are still being told.
  for (Node* child : list) child->release();
  list.clear();
}

void Node::exitRemovedChild(Node* child, bool cleanup) {
  if (_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  child->setParent(nullptr);
}

void Node::detachChild(Node* child, size_t index, bool doCleanup) {
  exitRemovedChild(child, doCleanup);
  // Erased first: the release may destroy the child.
  _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
  child->release();
}

// ---- Order ----

int64_t Node::getSortKey() const {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(_localZOrder)) << 32) |
                              _orderOfArrival);
}

void Node::updateOrderOfArrival() { _orderOfArrival = ++s_globalOrderOfArrival; }

void Node::sortNodes(std::vector<Node*>& nodes) {
  // No two nodes share an arrival number, so the order is fully decided
  // without a stable sort.
  std::sort(nodes.begin(), nodes.end(),
            [](const Node* a, const Node* b) { return a->getSortKey() < b->getSortKey(); });
}

void Node::reorderChild(Node* child, int localZOrder) {
  noteSceneChanged();
  _reorderChildDirty = true;
  child->updateOrderOfArrival();
  child->storeLocalZOrder(localZOrder);
}

void Node::sortAllChildren() {
  if (!_reorderChildDirty) return;
  sortNodes(_children);
  _reorderChildDirty = false;
  _eventDispatcher->setDirtyForNode(this);
}

void Node::setLocalZOrder(int localZOrder) {
  if (getLocalZOrder() == localZOrder) return;
  noteSceneChanged();
  storeLocalZOrder(localZOrder);
  if (_parent != nullptr) _parent->reorderChild(this, localZOrder);
  _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float globalZOrder) {
  if (_globalZOrder == globalZOrder) return;
  noteSceneChanged();
  _globalZOrder = globalZOrder;
  _eventDispatcher->setDirtyForNode(this);
}

}  // namespace engine
