// A node of the scene graph, as far as the frame loop and the event dispatcher
// use it.
//
// A stand-in: it keeps its children with their local and global Z order, its
// visibility and camera mask, and the running flag of its enter and exit
// notifications, and it tells the event dispatcher when its listeners must be
// paused, resumed, re-sorted or dropped. Transforms, actions and schedules
// arrive with the scene graph behind the same operations, which tests override
// to observe what the director sends.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

namespace engine {

class EventDispatcher;
class Renderer;

class Node : public Ref {
 public:
  static Node* create();

  ~Node() override;

  // Enter resumes the node's event listeners, exit pauses them; both pass on to the children.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish() {}
  virtual void onExitTransitionDidStart() {}
  virtual void onExit();
  // Removes the node's actions and schedules.
  virtual void cleanup() {}
  virtual void update(float /*dt*/) {}
  // Queues the node's drawing under its parent's transform.
  virtual void visit(Renderer* /*renderer*/, const Mat4& /*parentTransform*/, uint32_t /*parentFlags*/) {}

  bool isRunning() const { return _running; }

  // Retains the child; a running parent makes the child enter at once.
  virtual void addChild(Node* child) { addChild(child, child->_localZOrder); }
  virtual void addChild(Node* child, int localZOrder);
  const std::vector<Node*>& getChildren() const { return _children; }
  Node* getParent() const { return _parent; }

  // Orders the children by local Z order, then by order of arrival, when a
  // change asked for it.
  void sortAllChildren();

  void setLocalZOrder(int localZOrder);
  int getLocalZOrder() const { return _localZOrder; }
  void setGlobalZOrder(float globalZOrder);
  float getGlobalZOrder() const { return _globalZOrder; }

  void setVisible(bool visible) { _visible = visible; }
  bool isVisible() const { return _visible; }
  // Which cameras show the node: a camera does when its flag shares a bit with the mask.
  void setCameraMask(uint16_t mask) { _cameraMask = mask; }
  uint16_t getCameraMask() const { return _cameraMask; }

  EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

 protected:
  Node();

 private:
  std::vector<Node*> _children;  // each retained
  Node* _parent = nullptr;
  int _localZOrder = 0;
  float _globalZOrder = 0.0f;
  uint32_t _orderOfArrival = 0;
  bool _reorderChildDirty = false;
  bool _visible = true;
  uint16_t _cameraMask = 1;
  bool _running = false;
  EventDispatcher* _eventDispatcher = nullptr;  // retained
};

}  // namespace engine
