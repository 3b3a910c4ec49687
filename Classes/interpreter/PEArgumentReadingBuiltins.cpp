#include "interpreter/PEArgumentReadingBuiltins.h"

#include <cstdint>
#include <unordered_map>

namespace {

enum class Kind : uint8_t { READER, PLAIN };

std::unordered_map<PEArgumentReadingBuiltins::Pointer, Kind>& noted() {
  static auto* functions = new std::unordered_map<PEArgumentReadingBuiltins::Pointer, Kind>();
  return *functions;
}

PEArgumentReadingBuiltins::Pointer note(PEArgumentReadingBuiltins::Pointer function, Kind kind) {
  noted()[function] = kind;
  return function;
}

}  // namespace

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::reader(Pointer function) {
  return note(function, Kind::READER);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::plain(Pointer function) {
  return note(function, Kind::PLAIN);
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::find(const PEBuiltinFunction& function) {
  const auto entry = noted().find(function.pointer());
  return entry != noted().end() && entry->second == Kind::READER ? entry->first : nullptr;
}

PEArgumentReadingBuiltins::Pointer PEArgumentReadingBuiltins::findFusable(const PEBuiltinFunction& function) {
  const auto entry = noted().find(function.pointer());
  return entry != noted().end() ? entry->first : nullptr;
}
