// The base of the actions that do their work in a single update.
//
// step always runs update(1) and never looks at whether the effect already
// happened: whoever steps an instant action again repeats its effect.
// Subclasses call this class's update first, then perform their effect.
#pragma once

#include "engine/2d/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
  ActionInstant* clone() const override { return nullptr; }
  ActionInstant* reverse() const override { return nullptr; }
  bool isDone() const override { return _done; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;

 protected:
  ActionInstant() = default;

  bool _done = false;
};

}  // namespace engine
