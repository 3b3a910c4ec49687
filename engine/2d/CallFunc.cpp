/*
 * Stores a function and calls it from update() through the virtual execute(), which is the one
 * step a subclass replaces to pass other arguments.
 */
#include "engine/2d/CallFunc.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& func) {
  return autoreleasedAfter(new (std::nothrow) CallFunc(),
                           [&func](CallFunc* made) { return made->initWithFunction(func); });
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
  _function = func;
  return true;
}

CallFunc* CallFunc::clone() const { return create(_function); }

void CallFunc::update(float t) {
  ActionInstant::update(t);
  execute();
}

void CallFunc::execute() {
  // The test matters because calling an empty std::function throws std::bad_function_call.
  if (_function) _function();
}

}  // namespace engine
