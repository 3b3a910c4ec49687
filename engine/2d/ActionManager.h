// Owns every running action, grouped by the node it acts on, and steps them
// once per frame.
//
// The director makes one and schedules its update before every other
// per-frame update. Any operation may be called from inside an action's step
// (a callback stopping actions, removing nodes, running new ones): the action
// being stepped and the entry being updated are then salvaged, kept alive
// until the step returns and deleted afterwards. A node whose only owner is
// the manager is let go at the end of its next turn. Main thread only.
// The virtual operations are declared in a fixed order; keep new ones at the end.
#pragma once

#include <sys/types.h>

#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class Node;
struct refArray;

class ActionManager : public Ref {
 public:
  // One node's actions, linked into the manager's list in order of creation.
  struct TargetEntry {
    refArray* actions = nullptr;  // each retained, in order of arrival
    Node* target = nullptr;       // retained
    int actionIndex = 0;          // the action being stepped during update
    Action* currentAction = nullptr;
    // The current action was removed during its own step and holds an extra reference.
    bool currentActionSalvaged = false;
    bool paused = false;
    TargetEntry* previous = nullptr;
    TargetEntry* next = nullptr;
  };

  ActionManager() = default;
  ~ActionManager() override;

  // Starts the action on the target. A target that has no entry yet gets one
  // paused as asked; otherwise the action takes the entry's state.
  virtual void addAction(Action* action, Node* target, bool paused);
  virtual void removeAllActions();
  virtual void removeAllActionsFromTarget(Node* target);
  // Files the action under its original target, so a stopped action is still found.
  virtual void removeAction(Action* action);
  // The first action of the target with the tag.
  virtual void removeActionByTag(int tag, Node* target);
  virtual void removeAllActionsByTag(int tag, Node* target);
  // Every action of the target sharing a bit with the flags; 0 removes none.
  virtual void removeActionsByFlags(unsigned int flags, Node* target);
  virtual Action* getActionByTag(int tag, const Node* target) const;
  // Paused targets' actions count too.
  virtual ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
  virtual ssize_t getNumberOfRunningActions() const;
  virtual size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
  // A target without actions is left alone: nothing is remembered for it.
  virtual void pauseTarget(Node* target);
  virtual void resumeTarget(Node* target);
  // Pauses every target that is not paused yet and answers those, in table order.
  virtual Vector<Node*> pauseAllRunningActions();
  virtual void resumeTargets(const Vector<Node*>& targetsToResume);
  virtual void update(float dt);

 protected:
  void removeActionAtIndex(ssize_t index, TargetEntry* element);
  void deleteTargetEntry(TargetEntry* element);
  void ensureActionCapacity(TargetEntry* element);

 private:
  TargetEntry* findEntry(const Node* target) const;
  // Removes every action of the target for which the test answers true.
  template <class Match>
  void removeMatching(Node* target, Match match, bool firstOnly);

  std::unordered_map<const Node*, TargetEntry*> _targets;
  TargetEntry* _first = nullptr;  // the oldest entry
  TargetEntry* _last = nullptr;
  TargetEntry* _currentTarget = nullptr;
  bool _currentTargetSalvaged = false;
};

}  // namespace engine
