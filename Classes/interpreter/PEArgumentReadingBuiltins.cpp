#include "interpreter/PEArgumentReadingBuiltins.h"

#include <unordered_set>

namespace {

std::unordered_set<PEArgumentReadingBuiltins::Pointer>& readers() {
  static auto* noted = new std::unordered_set<PEArgumentReadingBuiltins::Pointer>();
  return *noted;
}

}  // namespace

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function) {
  readers().insert(function);
  return function;
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::find(const PEBuiltinFunction& function) {
  const Pointer pointer = function.pointer();
  return pointer != nullptr && readers().contains(pointer) ? pointer : nullptr;
}
