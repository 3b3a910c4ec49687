/*
 * Keeps its own function and overrides execute(), so the inherited update() ends up passing the
 * target node.
 */
#include "engine/2d/CallFuncN.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
  return autoreleasedAfter(new (std::nothrow) CallFuncN(),
                           [&func](CallFuncN* made) { return made->initWithFunction(func); });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
  _functionN = func;
  return true;
}

CallFuncN* CallFuncN::clone() const { return create(_functionN); }

void CallFuncN::execute() {
  // The base's _function is not consulted here; only _functionN decides what runs.
  if (_functionN) _functionN(_target);
}

}  // namespace engine
