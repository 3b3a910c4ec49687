// The base of every timed or instant operation on a node.
//
// A node hands its actions to the action manager, which calls startWithTarget
// once, then step every frame until isDone answers true, then stop. An action
// acts on one node at a time; the same object may be started again later.
// The virtual operations are declared in a fixed order that subclasses
// override by position; keep new ones at the end.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Clonable.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref, public Clonable {
 public:
  // Actions without a tag carry this one.
  static constexpr int INVALID_TAG = -1;

  ~Action() override = default;

  // "<Action | Tag = N", without a closing bracket.
  virtual std::string description() const;
  // A new, independent, autoreleased copy; null where none can be made.
  Action* clone() const override { return nullptr; }
  // An action that undoes this one when run; null where there is none.
  virtual Action* reverse() const { return nullptr; }
  virtual bool isDone() const { return true; }
  virtual void startWithTarget(Node* target);
  // Leaves the original target in place: the manager still files the action under it.
  virtual void stop() { _target = nullptr; }
  // Called once per frame with the frame's delta time in seconds.
  virtual void step(float /*dt*/) {}
  // t is the normalised progress: 0 at the start, 1 at the end.
  virtual void update(float /*t*/) {}

  Node* getTarget() const { return _target; }
  void setTarget(Node* target) { _target = target; }
  Node* getOriginalTarget() const { return _originalTarget; }
  void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }
  unsigned int getFlags() const { return _flags; }
  void setFlags(unsigned int flags) { _flags = flags; }

 protected:
  Action() = default;

  Node* _originalTarget = nullptr;  // not retained; kept after stop
  Node* _target = nullptr;          // not retained; null when not running
  int32_t _tag = INVALID_TAG;
  uint32_t _flags = 0;

 private:
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
};

}  // namespace engine
