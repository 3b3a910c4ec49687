/*
 * Hands out the library's single entry point, and only when asked for by its exact name.
 */
#include "platform/gpu/Library.h"

#include "platform/gpu/Function.h"

namespace mtl {

std::shared_ptr<Function> Library::newFunctionWithName(const std::string& name) const {
  return function_ && function_->name() == name ? function_ : nullptr;
}

std::vector<std::string> Library::functionNames() const { return {function_->name()}; }

}  // namespace mtl
