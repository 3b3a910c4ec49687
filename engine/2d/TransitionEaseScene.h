// What a transition with an easing adds: the action it actually runs for a
// given one (the action wrapped in an ease, or the action itself).
#pragma once

namespace engine {

class ActionInterval;

class TransitionEaseScene {
 public:
  virtual ~TransitionEaseScene() = default;
  virtual ActionInterval* easeAction(ActionInterval* action) = 0;
};

}  // namespace engine
