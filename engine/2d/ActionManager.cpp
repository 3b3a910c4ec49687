/*
 * Steps the actions of many nodes once per frame and removes them when they finish. Each node with
 * actions has one entry, kept both in a linked list, which gives the update order, and in a map
 * for lookup by node. An entry retains its node until it is deleted. Actions may add or remove
 * actions during their own step, so removal defers the release of the running action and the
 * deletion of the entry being updated, and update completes both afterwards.
 */
#include "engine/2d/ActionManager.h"

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/base/RefArray.h"

namespace engine {

ActionManager::~ActionManager() {
  for (TargetEntry* element = _first; element != nullptr;) {
    // Read first, because the removal deletes the entry.
    TargetEntry* next = element->next;
    removeAllActionsFromTarget(element->target);
    element = next;
  }
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
  auto found = _targets.find(target);
  return found == _targets.end() ? nullptr : found->second;
}

// Called before each append, so there is room for one more: the capacity starts at 4 and doubles
// to 8, 16 and so on.
void ActionManager::ensureActionCapacity(TargetEntry* element) {
  if (element->actions == nullptr) {
    element->actions = refArrayNew(4);
  } else if (element->actions->num == element->actions->max) {
    refArrayDoubleCapacity(element->actions);
  }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) return;
  TargetEntry* element = findEntry(target);
  if (element == nullptr) {
    element = new TargetEntry();
    // The paused argument counts only for a new entry; a node that already has one keeps its
    // present state.
    element->paused = paused;
    // Balanced by the release in deleteTargetEntry.
    target->retain();
    element->target = target;
    element->previous = _last;
    if (_last != nullptr) {
      _last->next = element;
    } else {
      _first = element;
    }
    _last = element;
    _targets.emplace(target, element);
  }
  ensureActionCapacity(element);
  refArrayAppendObject(element->actions, action);
  // Sets the original target, by which removeAction later finds the entry.
  action->startWithTarget(target);
}

// Keeps a running update loop in step. With A, B, C and B running at index 1, removing B lowers
// actionIndex to 0, and the loop's increment brings it back to 1, where C now is.
void ActionManager::removeActionAtIndex(ssize_t index, TargetEntry* element) {
  auto* action = static_cast<Action*>(element->actions->arr[index]);
  if (action == element->currentAction && !element->currentActionSalvaged) {
    // The update loop is inside this action's step: keep it alive until it returns.
    action->retain();
    element->currentActionSalvaged = true;
  }
  refArrayRemoveObjectAtIndex(element->actions, index, true);
  // The loop goes on with the action that moved into the freed place.
  if (element->actionIndex >= index) --element->actionIndex;
  if (element->actions->num == 0) {
    // The loop in update still reads this entry, so it is only marked here and deleted there.
    if (_currentTarget == element) {
      _currentTargetSalvaged = true;
    } else {
      deleteTargetEntry(element);
    }
  }
}

void ActionManager::deleteTargetEntry(TargetEntry* element) {
  refArrayFree(element->actions);
  // An entry without a neighbour on one side moves that end of the list instead; for a lone entry
  // both _first and _last become null.
  if (element->previous != nullptr) {
    element->previous->next = element->next;
  } else {
    _first = element->next;
  }
  if (element->next != nullptr) {
    element->next->previous = element->previous;
  } else {
    _last = element->previous;
  }
  _targets.erase(element->target);
  // Last: the node may go with this reference, and its destructor asks here again.
  Node* target = element->target;
  delete element;
  target->release();
}

void ActionManager::removeAllActions() {
  for (TargetEntry* element = _first; element != nullptr;) {
    TargetEntry* next = element->next;
    removeAllActionsFromTarget(element->target);
    element = next;
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (target == nullptr) return;
  TargetEntry* element = findEntry(target);
  if (element == nullptr) return;
  if (element->currentAction != nullptr && !element->currentActionSalvaged &&
      refArrayContainsObject(element->actions, element->currentAction)) {
    // Paired with the single release in update; the flag keeps a second removal during the same
    // step from retaining again.
    element->currentAction->retain();
    element->currentActionSalvaged = true;
  }
  refArrayRemoveAllObjects(element->actions);
  if (_currentTarget == element) {
    _currentTargetSalvaged = true;
  } else {
    deleteTargetEntry(element);
  }
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  // The original target is used because stop has already cleared the current one when update
  // removes a finished action.
  TargetEntry* element = findEntry(action->getOriginalTarget());
  if (element == nullptr) return;
  const int64_t index = refArrayGetIndexOfObject(element->actions, action);
  if (index != -1) removeActionAtIndex(index, element);
}

// Removes the first match or all of them. The index stays put after a removal, since the next
// action moves into that place: for tags 7, 7, 3, removing every 7 works at index 0 twice, then
// passes over the 3.
template <class Match>
void ActionManager::removeMatching(Node* target, Match match, bool firstOnly) {
  if (target == nullptr) return;
  TargetEntry* element = findEntry(target);
  if (element == nullptr) return;
  for (int64_t i = 0; i < element->actions->num;) {
    auto* action = static_cast<Action*>(element->actions->arr[i]);
    if (!match(action) || action->getOriginalTarget() != target) {
      ++i;
      continue;
    }
    const bool lastOne = element->actions->num == 1;
    // The entry may be gone after its last action: stop looking then.
    removeActionAtIndex(i, element);
    if (firstOnly || lastOne) return;
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  removeMatching(target, [tag](const Action* action) { return action->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  removeMatching(target, [tag](const Action* action) { return action->getTag() == tag; }, false);
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
  if (flags == 0) return;
  // One shared bit is enough: flags of 6 match an action whose flags are 2.
  removeMatching(target, [flags](const Action* action) { return (action->getFlags() & flags) != 0; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const TargetEntry* element = findEntry(target);
  if (element == nullptr) return nullptr;
  for (int64_t i = 0; i < element->actions->num; ++i) {
    auto* action = static_cast<Action*>(element->actions->arr[i]);
    // With several actions of the same tag, the one earliest in the array is returned.
    if (action->getTag() == tag) return action;
  }
  return nullptr;
}

// Actions of a paused target are counted too.
ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const TargetEntry* element = findEntry(target);
  return element == nullptr ? 0 : static_cast<ssize_t>(element->actions->num);
}

ssize_t ActionManager::getNumberOfRunningActions() const {
  ssize_t count = 0;
  for (const TargetEntry* element = _first; element != nullptr; element = element->next) {
    count += static_cast<ssize_t>(element->actions->num);
  }
  return count;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
  const TargetEntry* element = findEntry(target);
  if (element == nullptr) return 0;
  size_t count = 0;
  for (int64_t i = 0; i < element->actions->num; ++i) {
    if (static_cast<Action*>(element->actions->arr[i])->getTag() == tag) ++count;
  }
  return count;
}

// Without an entry nothing is remembered: actions added later follow the paused argument of
// addAction.
void ActionManager::pauseTarget(Node* target) {
  if (TargetEntry* element = findEntry(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetEntry* element = findEntry(target)) element->paused = false;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
  Vector<Node*> paused;
  for (TargetEntry* element = _first; element != nullptr; element = element->next) {
    // Targets already paused are left out of the result, so handing it to resumeTargets does not
    // wake them.
    if (element->paused) continue;
    element->paused = true;
    paused.pushBack(element->target);
  }
  return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume) {
  for (Node* target : targetsToResume) resumeTarget(target);
}

void ActionManager::update(float dt) {
  for (TargetEntry* element = _first; element != nullptr;) {
    // Marks the entry as in use, so that removals during the steps leave its deletion to this
    // loop.
    _currentTarget = element;
    _currentTargetSalvaged = false;
    // Looked at once per frame: if a step pauses its own target, the target's remaining actions
    // still run in this frame.
    if (!element->paused) {
      // Both bounds are read afresh: actions come and go during the steps.
      for (element->actionIndex = 0; element->actionIndex < element->actions->num; ++element->actionIndex) {
        element->currentAction = static_cast<Action*>(element->actions->arr[element->actionIndex]);
        if (element->currentAction == nullptr) continue;
        element->currentActionSalvaged = false;
        element->currentAction->step(dt);
        if (element->currentActionSalvaged) {
          // Removed during its own step: drop the reference that kept it alive, unstopped.
          element->currentAction->release();
        } else if (element->currentAction->isDone()) {
          // Stopped while the array still holds it; the original target survives for the removal
          // below.
          element->currentAction->stop();
          Action* finished = element->currentAction;
          element->currentAction = nullptr;  // so the removal does not salvage it
          removeAction(finished);
        }
        // Between steps no action counts as running, so a later removal does not retain one
        // needlessly.
        element->currentAction = nullptr;
      }
    }
    // Taken after the steps, so entries deleted or created meanwhile are seen.
    TargetEntry* next = element->next;
    _currentTarget = nullptr;
    // The count is checked as well as the mark, because a step may empty the entry and then add a
    // new action, which reuses it.
    if (_currentTargetSalvaged && element->actions->num == 0) {
      deleteTargetEntry(element);
    } else if (element->target->getReferenceCount() == 1) {
      // Nobody but this manager holds the node any more.
      deleteTargetEntry(element);
    }
    element = next;
  }
  _currentTarget = nullptr;
}

}  // namespace engine
