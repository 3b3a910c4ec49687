// Calls back with the node the action runs on.
#pragma once

#include <functional>

#include "engine/2d/CallFunc.h"

namespace engine {

class CallFuncN : public CallFunc {
 public:
  // An empty function completes without effect.
  static CallFuncN* create(const std::function<void(Node*)>& func);

  bool initWithFunction(const std::function<void(Node*)>& func);

  CallFuncN* clone() const override;
  CallFuncN* reverse() const override { return clone(); }
  void execute() override;

 protected:
  std::function<void(Node*)> _functionN;
};

}  // namespace engine
