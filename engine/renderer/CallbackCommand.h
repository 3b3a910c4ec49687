#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace engine {

// Runs a function at its place in the draw order, after the draws before it
// have been flushed: used to switch render targets, matrices or GPU state.
class CallbackCommand : public RenderCommand {
 public:
  CallbackCommand() { _type = Type::CALLBACK_COMMAND; }

  void init(float globalOrder) { _globalOrder = globalOrder; }
  void execute() {
    if (func) func();
  }

  std::function<void()> func;
};

}  // namespace engine
