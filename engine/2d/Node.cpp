#include "engine/2d/Node.h"

#include <algorithm>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

namespace engine {

namespace {
// Children added later sort after earlier ones of the same local Z order.
uint32_t nextOrderOfArrival = 1;
}  // namespace

Node* Node::create() {
  auto* node = new (std::nothrow) Node();
  if (node != nullptr) node->autorelease();
  return node;
}

Node::Node() : _eventDispatcher(Director::getInstance()->getEventDispatcher()) {
  if (_eventDispatcher != nullptr) _eventDispatcher->retain();
}

Node::~Node() {
  // The dispatcher holds plain pointers to nodes, so they go before the node does.
  if (_eventDispatcher != nullptr) {
    _eventDispatcher->removeEventListenersForTarget(this);
    _eventDispatcher->release();
  }
  for (Node* child : _children) {
    child->_parent = nullptr;
    child->release();
  }
}

void Node::onEnter() {
  _running = true;
  if (_eventDispatcher != nullptr) _eventDispatcher->resumeEventListenersForTarget(this);
  for (Node* child : _children) child->onEnter();
}

void Node::onExit() {
  for (Node* child : _children) child->onExit();
  if (_eventDispatcher != nullptr) _eventDispatcher->pauseEventListenersForTarget(this);
  _running = false;
}

void Node::addChild(Node* child, int localZOrder) {
  child->retain();
  child->_parent = this;
  child->_localZOrder = localZOrder;
  child->_orderOfArrival = nextOrderOfArrival++;
  _children.push_back(child);
  _reorderChildDirty = true;
  if (_running) child->onEnter();
}

void Node::sortAllChildren() {
  if (!_reorderChildDirty) return;
  std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
    if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
    return a->_orderOfArrival < b->_orderOfArrival;
  });
  _reorderChildDirty = false;
  if (_eventDispatcher != nullptr) _eventDispatcher->setDirtyForNode(this);
}

void Node::setLocalZOrder(int localZOrder) {
  if (_localZOrder == localZOrder) return;
  _localZOrder = localZOrder;
  if (_parent != nullptr) _parent->_reorderChildDirty = true;
  if (_eventDispatcher != nullptr) _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float globalZOrder) {
  if (_globalZOrder == globalZOrder) return;
  _globalZOrder = globalZOrder;
  if (_eventDispatcher != nullptr) _eventDispatcher->setDirtyForNode(this);
}

}  // namespace engine
