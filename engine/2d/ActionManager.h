// Steps the running actions of their targets once per frame.
//
// A stand-in until the actions arrive: it holds no action, answers every query
// with "none" and names each call, so the nodes' action front ends can be
// observed. The real manager replaces it behind the same operations.
#pragma once

#include <sys/types.h>

#include "engine/base/CallProbe.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref, public CallProbe {
 public:
  virtual void update(float /*dt*/) { noteCall("update"); }

  // The actions of a paused target do not advance.
  void addAction(Action* /*action*/, Node* /*target*/, bool paused) {
    noteCall(paused ? "addAction paused" : "addAction");
  }
  void removeAllActionsFromTarget(Node* target) {
    if (target != nullptr) noteCall("removeAllActionsFromTarget");
  }
  void removeAction(Action* action) {
    if (action != nullptr) noteCall("removeAction");
  }
  void removeActionByTag(int /*tag*/, Node* /*target*/) { noteCall("removeActionByTag"); }
  void removeAllActionsByTag(int /*tag*/, Node* /*target*/) { noteCall("removeAllActionsByTag"); }
  void removeActionsByFlags(unsigned int /*flags*/, Node* /*target*/) { noteCall("removeActionsByFlags"); }
  Action* getActionByTag(int /*tag*/, const Node* /*target*/) const { return nullptr; }
  ssize_t getNumberOfRunningActionsInTarget(const Node* /*target*/) const { return 0; }
  ssize_t getNumberOfRunningActionsInTargetByTag(const Node* /*target*/, int /*tag*/) const { return 0; }
  void pauseTarget(Node* /*target*/) { noteCall("pauseTarget"); }
  void resumeTarget(Node* /*target*/) { noteCall("resumeTarget"); }
};

}  // namespace engine
