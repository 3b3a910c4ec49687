// A node of the scene graph, as far as the frame loop uses it.
//
// A stand-in: it keeps the running flag of its enter and exit notifications and
// nothing else yet. Children, transforms, actions and schedules arrive with the
// scene graph behind the same virtual operations, which tests override to
// observe what the director sends.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

namespace engine {

class Renderer;

class Node : public Ref {
 public:
  static Node* create();

  virtual void onEnter() { _running = true; }
  virtual void onEnterTransitionDidFinish() {}
  virtual void onExitTransitionDidStart() {}
  virtual void onExit() { _running = false; }
  // Removes the node's actions and schedules.
  virtual void cleanup() {}
  virtual void update(float /*dt*/) {}
  // Queues the node's drawing under its parent's transform.
  virtual void visit(Renderer* /*renderer*/, const Mat4& /*parentTransform*/, uint32_t /*parentFlags*/) {}

  bool isRunning() const { return _running; }

 protected:
  Node() = default;

 private:
  bool _running = false;
};

}  // namespace engine
