// Runs an action on another node than the one it is run on. The wrapper's
// own target stays set after it stops.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class TargetedAction : public ActionInterval {
 public:
  // Null for a null action.
  static TargetedAction* create(Node* target, FiniteTimeAction* action);

  ~TargetedAction() override;

  bool initWithTarget(Node* target, FiniteTimeAction* action);

  Node* getForcedTarget() const { return _forcedTarget; }
  void setForcedTarget(Node* forcedTarget);

  TargetedAction* clone() const override;
  // Null when the inner action has no reverse.
  TargetedAction* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override { _action->stop(); }
  void update(float t) override { _action->update(t); }

 protected:
  FiniteTimeAction* _action = nullptr;  // retained
  Node* _forcedTarget = nullptr;        // retained
};

}  // namespace engine
