/*
 * Keeps a second list of retained children beside the ordinary one and passes node events on to
 * it. Adding or reordering a child only marks the list dirty; the sort waits for the next visit,
 * which walks both lists around this node's own draw. Most event overrides let Node act first and
 * then repeat the call for the protected children, while displayed colour and opacity are handed
 * to both lists here.
 */
#include "engine/2d/ProtectedNode.h"

#include <algorithm>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"

namespace engine {
namespace {
constexpr size_t kInitialChildCapacity = 4;
}  // namespace

ProtectedNode* ProtectedNode::create() {
  auto* node = new (std::nothrow) ProtectedNode();
  if (node != nullptr && node->init()) {
    node->autorelease();
    return node;
  }
  // Also reached when the allocation failed; deleting null does nothing.
  delete node;
  return nullptr;
}

// Gives up the reference held on each child while the list still exists. Called from a destructor,
// this does not reach overrides in derived classes.
ProtectedNode::~ProtectedNode() { removeAllProtectedChildren(); }

// ---- Protected children ----

void ProtectedNode::addProtectedChild(Node* child) {
  addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
  addProtectedChild(child, localZOrder, child->getTag());
}

// The order matters: the sort keys are stored while the child has no parent, then the parent is
// set, and entering comes last, when the child is complete.
void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
  if (_protectedChildren.empty() && _protectedChildren.capacity() < kInitialChildCapacity) {
    _protectedChildren.reserve(kInitialChildCapacity);
  }
  _reorderProtectedChildDirty = true;
  noteSceneChanged();
  _protectedChildren.push_back(child);
  child->retain();
  // The full operation; it re-sorts nothing while the child has no parent.
  child->setLocalZOrder(localZOrder);
  child->setTag(tag);
  // Decorations draw among the commands of the node they decorate.
  child->setGlobalZOrder(_globalZOrder);
  child->setParent(this);
  // A new arrival number sorts the child after earlier ones of equal local z-order.
  child->updateOrderOfArrival();
  enterAddedChild(child);
}

// The child's tag, global z-order and arrival number also stay as they are. The reference taken
// here is given up by the usual removal methods.
void ProtectedNode::insertProtectedChild(Node* child, int z) {
  _reorderProtectedChildDirty = true;
  noteSceneChanged();
  _protectedChildren.push_back(child);
  child->retain();
  child->setLocalZOrder(z);
}

// If children share a tag, the first in list order wins, and a sort can change which one that is.
Node* ProtectedNode::getProtectedChildByTag(int tag) {
  for (Node* child : _protectedChildren) {
    if (child != nullptr && child->getTag() == tag) return child;
  }
  return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
  if (_protectedChildren.empty()) return;
  const auto found = std::find(_protectedChildren.begin(), _protectedChildren.end(), child);
  if (found == _protectedChildren.end()) return;
  exitRemovedChild(child, cleanup);
  // Erased first: the release may destroy the child.
  _protectedChildren.erase(found);
  child->release();
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
  if (Node* child = getProtectedChildByTag(tag)) removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
  removeAllFromList(_protectedChildren, cleanup);
}

// Because the arrival number is renewed, a child moves after its equals even when its z-order
// stays the same: of A and B at 1, reordering A to 1 draws it after B. The list itself changes at
// the next sort.
void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
  _reorderProtectedChildDirty = true;
  noteSceneChanged();
  child->updateOrderOfArrival();
  child->setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren() {
  // Any number of changes between two visits costs one sort.
  if (!_reorderProtectedChildDirty) return;
  sortNodes(_protectedChildren);
  _reorderProtectedChildDirty = false;
}

// ---- Visit ----

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // Both lists are skipped too, and a pending sort waits until the node is visible again.
  if (!_visible) return;

  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  // This node's matrix is on top of the stack while the lists and draw run; the pop gives the
  // caller's matrix back.
  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);

  visitBothLists(renderer, flags);

  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void ProtectedNode::visitBothLists(Renderer* renderer, uint32_t flags) {
  sortAllChildren();
  sortAllProtectedChildren();

  // Visits the children with negative z-order and answers where the others start.
  const auto visitNegative = [&](const std::vector<Node*>& list) {
    size_t index = 0;
    for (; index < list.size(); ++index) {
      Node* child = list[index];
      // Stopping at the first z-order of 0 or more relies on the ascending sort above. A null
      // entry also stops the walk; visitFrom resumes there and skips it.
      if (child == nullptr || child->getLocalZOrder() >= 0) break;
      child->visit(renderer, _modelViewTransform, flags);
    }
    return index;
  };
  const auto visitFrom = [&](const std::vector<Node*>& list, size_t index) {
    for (; index < list.size(); ++index) {
      if (list[index] != nullptr) list[index]->visit(renderer, _modelViewTransform, flags);
    }
  };

  // With ordinary children at -1, 0 and 2 and protected ones at -2 and 1, the order is ordinary
  // -1, protected -2, this node, protected 1, ordinary 0, ordinary 2. The lists are never merged
  // by z-order.
  const size_t i = visitNegative(_children);
  const size_t j = visitNegative(_protectedChildren);
  // The camera test holds back only this node's own draw; children are visited either way.
  if (isVisitableByVisitingCamera()) draw(renderer, _modelViewTransform, flags);
  visitFrom(_protectedChildren, j);
  visitFrom(_children, i);
}

// ---- Overrides reaching both lists ----

void ProtectedNode::setGlobalZOrder(float globalZOrder) {
  Node::setGlobalZOrder(globalZOrder);
  // Keeps the protected children at this node's value, as addProtectedChild set it.
  for (Node* child : _protectedChildren) child->setGlobalZOrder(globalZOrder);
}

void ProtectedNode::onEnter() {
  Node::onEnter();
  // This loop and those like it below use iterators, so a child must not add or remove protected
  // children of this node during the call.
  for (Node* child : _protectedChildren) child->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  for (Node* child : _protectedChildren) child->onEnterTransitionDidFinish();
}

void ProtectedNode::onExit() {
  Node::onExit();
  for (Node* child : _protectedChildren) child->onExit();
}

void ProtectedNode::onExitTransitionDidStart() {
  Node::onExitTransitionDidStart();
  for (Node* child : _protectedChildren) child->onExitTransitionDidStart();
}

void ProtectedNode::cleanup() {
  Node::cleanup();
  for (Node* child : _protectedChildren) child->cleanup();
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
  Node::setCameraMask(mask, applyChildren);
  if (!applyChildren) return;
  for (Node* child : _protectedChildren) child->setCameraMask(mask, true);
}

void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
  // Comes first, so that the children receive the updated _displayedOpacity.
  applyParentOpacity(parentOpacity);
  if (_cascadeOpacityEnabled) {
    for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
  }
  // Decorations always follow the node they decorate.
  for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
  applyParentColor(parentColor);
  if (_cascadeColorEnabled) {
    for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
  }
  for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeOpacity() {
  // This node returns to its own opacity, and a parent value of 255 lets each child show its own
  // as well.
  _displayedOpacity = _realOpacity;
  for (Node* child : _children) child->updateDisplayedOpacity(255);
  for (Node* child : _protectedChildren) child->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor() {
  // White is the neutral parent colour, as 255 is for opacity.
  for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
  for (Node* child : _protectedChildren) child->updateDisplayedColor(Color3B::WHITE);
}

}  // namespace engine
