// Calls back into application code when it runs.
//
// The callback may stop actions, run new ones or remove nodes, this action's
// own node included: the action manager keeps the running action alive until
// its step returns.
#pragma once

#include <functional>

#include "engine/2d/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  // An empty function completes without effect.
  static CallFunc* create(const std::function<void()>& func);

  bool initWithFunction(const std::function<void()>& func);

  CallFunc* clone() const override;
  CallFunc* reverse() const override { return clone(); }
  void update(float t) override;
  // Runs the stored function; the node-taking kind overrides it.
  virtual void execute();

 protected:
  std::function<void()> _function;
};

}  // namespace engine
